#include "ui/cli/LookupCommand.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/KeywordSearch.h"
#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "desktop/FileBytes.h"
#include "postal/Search.h"
#include "ui/cli/CliDesktop.h"
#include "ui/cli/CommandLine.h"
#include "ui/cli/LoadData.h"
#include "ui/cli/LookupRows.h"
#include "ui/cli/Output.h"
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace kelvora {
namespace {

std::string ReadStandardInput() {
    std::string bytes;
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) bytes.append(chunk, got);
    if (std::ferror(stdin)) throw ServiceError("cannot read standard input");
    return bytes;
}

// The rows for one keyword: every matching record in file order, or one row without a code.
std::string RowsFor(const RecordStore& store, RowFormat format, size_t lineNumber,
                    std::string_view keyword) {
    const std::u16string key = CleanKeyword(FromUtf8(keyword), u"\n");
    std::vector<std::uint32_t> matches;
    if (!key.empty()) matches = FindMatches(store, BuildSearchTerms(key), [](size_t) {});
    if (matches.empty()) return FormatRow(format, {lineNumber, keyword, "", ""});
    std::string rows;
    for (const std::uint32_t index : matches) {
        const ResultFields fields = MatchFields(store.Record(index));
        rows +=
            FormatRow(format, {lineNumber, keyword, ToUtf8(fields.code), ToUtf8(fields.address)});
    }
    return rows;
}

class Output {
public:
    explicit Output(bool cp932) : cp932_(cp932) {}
    void Write(const std::string& utf8) {
        if (OutputIsConsole() || !cp932_) {
            WriteOut(utf8);
        } else {
            WriteOutBytes(EncodeCp932(FromUtf8(utf8)));
        }
    }

private:
    bool cp932_;
};

int Fail(const std::string& message) { return ReportError("lookup", message); }

}  // namespace

int RunLookupCommand(const CommandArguments& arguments) {
    const std::string format = arguments.Value("--format").value_or("tsv");
    const RowFormat rowFormat = format == "csv"    ? RowFormat::Csv
                                : format == "json" ? RowFormat::Json
                                                   : RowFormat::Tsv;
    const bool cp932 = arguments.Value("--encoding") == "cp932";
    if (cp932 && rowFormat == RowFormat::Json)
        return Fail("JSON は UTF-8 だけ / JSON is written in UTF-8 only");
    const std::string inputPath = arguments.Operands().empty() ? "-" : arguments.Operands()[0];
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const bool fromStdin = inputPath == "-";
    const std::string inputName = fromStdin ? "standard input" : inputPath;
    std::string input;
    try {
        input = fromStdin ? ReadStandardInput() : ReadFileBytes(FromUtf8(inputPath));
    } catch (const ServiceError& error) {
        return Fail(error.what());
    }

    CliDesktop desktop(std::vector<std::string>{});
    MainForm form(desktop);
    if (!LoadDataFile("lookup", desktop, form, arguments.Value("--data"))) return 2;
    if (form.Records().Count() == 0) return Fail("データファイルがありません");

    Output output(cp932);
    if (rowFormat == RowFormat::Csv && !cp932) output.Write("\xEF\xBB\xBF");
    output.Write(HeaderLine(rowFormat));
    std::string_view rest = input;
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    for (size_t lineNumber = 1; !rest.empty(); ++lineNumber) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!IsValidUtf8(line)) {
            return Fail(inputName + ", line " + std::to_string(lineNumber) + ": not valid UTF-8");
        }
        const std::string_view keyword =
            line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
        output.Write(RowsFor(form.Records(), rowFormat, lineNumber, keyword));
    }
    return 0;
}

}  // namespace kelvora
