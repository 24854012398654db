#include "ui/cli/LookupCommand.h"

#include <memory>
#include <optional>

#include "app/KeywordSearch.h"
#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "desktop/ByteStream.h"
#include "desktop/DesktopServices.h"
#include "postal/Search.h"
#include "ui/cli/AddressCommands.h"
#include "ui/cli/AddressRows.h"
#include "ui/cli/CliDesktop.h"
#include "ui/cli/InputLines.h"
#include "ui/cli/LoadData.h"
#include "ui/cli/LookupRows.h"
#include "ui/cli/Output.h"
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace kelvora {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

int Fail(const std::string& message) { return ReportError("lookup", message); }

// Where the rows go: to a file or pipe in the chosen encoding, to a console as characters.
class RowWriter {
public:
    RowWriter(RowFormat format, bool cp932)
        : format_(format),
          encoding_(cp932 && !OutputIsConsole() ? RowEncoding::Cp932 : RowEncoding::Utf8) {}

    void Start(const std::string& headerLine) {
        if (format_ == RowFormat::Csv && encoding_ == RowEncoding::Utf8 && !OutputIsConsole())
            WriteOutBytes(kUtf8Bom);
        WriteOut(headerLine);
    }
    void Row(const LookupRow& row) { Write(FormatRow(format_, encoding_, row)); }
    // A row already formatted in Format() and Encoding().
    void Write(const std::string& text) {
        if (encoding_ == RowEncoding::Cp932) {
            WriteOutBytes(text);
        } else {
            WriteOut(text);
        }
    }

    RowFormat Format() const { return format_; }
    RowEncoding Encoding() const { return encoding_; }

private:
    RowFormat format_;
    RowEncoding encoding_;
};

// The rows of one keyword: every matching record in file order, or one row without a code.
void WriteRowsFor(const RecordStore& store, RowWriter& writer, size_t lineNumber,
                  std::string_view keyword) {
    const std::u16string key = CleanKeyword(FromUtf8(keyword), u"\n");
    std::vector<std::uint32_t> matches;
    if (!key.empty()) matches = FindMatches(store, BuildSearchTerms(key), [](size_t) {});
    if (matches.empty()) writer.Row({lineNumber, keyword, "", ""});
    for (const std::uint32_t index : matches) {
        const ResultFields fields = MatchFields(store.Record(index));
        writer.Row({lineNumber, keyword, ToUtf8(fields.code), ToUtf8(fields.address)});
    }
}

// The keyword of a line in UTF-8; false when the line is not valid in the input encoding.
bool DecodeLine(std::string_view line, bool cp932, std::string& keyword) {
    if (!cp932) {
        keyword.assign(line);
        return IsValidUtf8(line);
    }
    const std::u16string text = DecodeCp932(line);
    keyword = ToUtf8(text);
    return text.find(u'\uFFFD') == std::u16string::npos;
}

}  // namespace

int RunLookupCommand(const CommandArguments& arguments) {
    const std::string format = arguments.Value("--format").value_or("tsv");
    const RowFormat rowFormat = format == "csv"    ? RowFormat::Csv
                                : format == "json" ? RowFormat::Json
                                                   : RowFormat::Tsv;
    const bool cp932Out = arguments.Value("--encoding") == "cp932";
    if (cp932Out && rowFormat == RowFormat::Json)
        return Fail("JSON は UTF-8 だけ / JSON is written in UTF-8 only");
    std::optional<ColumnOptions> column;
    if (std::string error; !ReadColumnOptions(arguments, column, error)) return Fail(error);
    bool cp932In = arguments.Value("--input-encoding") == "cp932";
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::unique_ptr<ByteStream> input;
    try {
        const bool fromStdin = arguments.Operands().empty() || arguments.Operands()[0] == "-";
        input = fromStdin ? std::make_unique<ByteStream>()
                          : std::make_unique<ByteStream>(FromUtf8(arguments.Operands()[0]));
    } catch (const ServiceError& error) {
        return Fail(error.what());
    }

    CliDesktop desktop(std::vector<std::string>{});
    MainForm form(desktop);
    if (!LoadDataFile("lookup", desktop, form, arguments.Value("--data"))) return 2;
    if (form.Records().Count() == 0)
        return Fail("データファイルにレコードがありません / the data file holds no records");

    // By address: one row per line from the address index's matcher; with --column, the
    // spreadsheet with the clerk's columns appended.
    std::optional<AddressMatcher> matcher;
    if (arguments.Value("--by") == "address" || column) {
        matcher = LoadAddressMatcher("lookup", ChosenDataFile(form, arguments.Value("--data")),
                                     form.Records());
        if (!matcher) return 2;
        if (column) return RunColumnMode(*input, *column, *matcher, form.Records());
    }

    RowWriter writer(rowFormat, cp932Out);
    writer.Start(matcher ? AddressHeaderLine(rowFormat) : HeaderLine(rowFormat));
    InputLines lines(*input, kMaxLookupLineBytes, FlushOut);
    std::string keyword;
    try {
        std::string_view line;
        for (size_t lineNumber = 1;; ++lineNumber) {
            const InputLines::Status status = lines.Next(line);
            if (status == InputLines::Status::End) break;
            const std::string where = input->Name() + ", line " + std::to_string(lineNumber) + ": ";
            if (status == InputLines::Status::TooLong) {
                return Fail(where + std::to_string(kMaxLookupLineBytes) +
                            " バイトを超える行 / longer than " +
                            std::to_string(kMaxLookupLineBytes) + " bytes");
            }
            // A byte-order mark says UTF-8, whatever --input-encoding says.
            if (lineNumber == 1 && line.starts_with(kUtf8Bom)) {
                line.remove_prefix(kUtf8Bom.size());
                cp932In = false;
            }
            if (!DecodeLine(line, cp932In, keyword)) {
                return Fail(where + (cp932In ? "CP932 として読めません / not valid CP932"
                                             : "UTF-8 として読めません / not valid UTF-8"));
            }
            if (matcher) {
                writer.Write(FormatAddressRow(writer.Format(), writer.Encoding(), form.Records(),
                                              lineNumber, keyword,
                                              matcher->Match(FromUtf8(keyword))));
            } else {
                WriteRowsFor(form.Records(), writer, lineNumber, keyword);
            }
        }
    } catch (const ServiceError& error) {
        return Fail(error.what());
    }
    return 0;
}

}  // namespace kelvora
