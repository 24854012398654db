#include "ui/cli/LookupCommand.h"

#include <memory>
#include <optional>

#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "desktop/ByteStream.h"
#include "desktop/DesktopServices.h"
#include "ui/cli/AddressCommands.h"
#include "ui/cli/AnswerLines.h"
#include "ui/cli/AnswerWriter.h"
#include "ui/cli/CliDesktop.h"
#include "ui/cli/LoadData.h"
#include "ui/cli/Output.h"
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace kelvora {
namespace {

int Fail(const std::string& message) { return ReportError("lookup", message); }

}  // namespace

std::optional<RowFormat> ChosenRowFormat(const CommandArguments& arguments,
                                         std::string_view command) {
    const std::string format = arguments.Value("--format").value_or("tsv");
    const RowFormat rowFormat = format == "csv"    ? RowFormat::Csv
                                : format == "json" ? RowFormat::Json
                                                   : RowFormat::Tsv;
    if (arguments.Value("--encoding") == "cp932" && rowFormat == RowFormat::Json) {
        ReportError(command, "JSON は UTF-8 だけ / JSON is written in UTF-8 only");
        return std::nullopt;
    }
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    return rowFormat;
}

int RunLookupCommand(const CommandArguments& arguments) {
    const std::optional<RowFormat> rowFormat = ChosenRowFormat(arguments, "lookup");
    if (!rowFormat) return 2;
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
    const std::u16string dataFile = ChosenDataFile(form, arguments.Value("--data"));

    // By address: one row per line from the address index's matcher; with --column, the
    // spreadsheet's CSV with the codes appended. By keyword in JSON, the index splits the records.
    std::optional<AddressMatcher> matcher;
    AddressIndex index;
    if (arguments.Value("--by") == "address" || arguments.Has("--column")) {
        matcher = LoadAddressMatcher("lookup", dataFile, form.Records());
        if (!matcher) return 2;
        if (const std::optional<std::string> column = arguments.Value("--column"))
            return RunColumnMode(*input, *column, *matcher);
    } else if (*rowFormat == RowFormat::Json) {
        try {
            index = AddressIndexIfAny(dataFile, form.Records());
        } catch (const ServiceError& error) {
            return Fail(error.what());
        }
    }

    RowWriter writer(*rowFormat, arguments.Value("--encoding") == "cp932");
    AnswerWriter answers(writer, form.Records(), matcher ? &*matcher : nullptr,
                         matcher ? matcher->Rows() : index.Rows());
    answers.Start();
    return AnswerLines("lookup", *input, arguments.Value("--input-encoding") == "cp932",
                       kMaxLookupLineBytes,
                       {[&](size_t line, std::string_view text) { answers.Answer(line, text); },
                        [&](size_t line, std::string_view error) { answers.Refuse(line, error); }});
}

}  // namespace kelvora
