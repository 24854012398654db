/*
 * Runs lookup in a fixed order: column options and row format first, then the input, then the
 * data. It then takes one of three paths: column mode with the address matcher, lookup by address,
 * or lookup by keyword with an index loaded only for JSON. Every error before the first line is
 * read returns 2 or Fail's value. After that, each line passes from AnswerLines to AnswerWriter,
 * which writes through RowWriter.
 */
#include "ui/cli/LookupCommand.h"

#include <memory>
#include <optional>

#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "desktop/ByteStream.h"
#include "desktop/Console.h"
#include "desktop/DesktopServices.h"
#include "ui/cli/AddressCommands.h"
#include "ui/cli/AnswerLines.h"
#include "ui/cli/AnswerWriter.h"
#include "ui/cli/CliDesktop.h"
#include "ui/cli/CommandLine.h"
#include "ui/cli/LoadData.h"
#include "ui/cli/Output.h"

namespace kelvora {
namespace {

// ReportError's value is returned as the command's exit status.
int Fail(const std::string& message) { return ReportError("lookup", message); }

}  // namespace

std::optional<RowFormat> ChosenRowFormat(std::string_view format, std::string_view encoding,
                                         std::string_view command) {
    // Any other name, including an unknown one, gives TSV.
    const RowFormat rowFormat = format == "csv"    ? RowFormat::Csv
                                : format == "json" ? RowFormat::Json
                                                   : RowFormat::Tsv;
    if (encoding == "cp932" && rowFormat == RowFormat::Json) {
        ReportError(command, "JSON は UTF-8 だけ / JSON is written in UTF-8 only");
        return std::nullopt;
    }
    // This is reached only when the choice is accepted, so a refused request for JSON in CP932
    // leaves standard output as it was.
    UseBinaryStandardOutput();
    return rowFormat;
}

int RunLookupCommand(const LookupOptions& options) {
    std::optional<ColumnOptions> column;
    // ReadColumnOptions fills error when it returns false.
    if (std::string error; !ReadColumnOptions(options, column, error)) return Fail(error);
    const std::optional<RowFormat> rowFormat = ChosenRowFormat(
        options.format.value_or("tsv"), options.encoding.value_or("utf-8"), "lookup");
    if (!rowFormat) return 2;
    std::unique_ptr<ByteStream> input;
    try {
        // The input is opened before the data loads, so a missing input file is reported without
        // loading the records.
        const bool fromStdin = options.operands.empty() || options.operands[0] == "-";
        input = fromStdin ? std::make_unique<ByteStream>()
                          : std::make_unique<ByteStream>(FromUtf8(options.operands[0]));
    } catch (const ServiceError& error) {
        return Fail(error.what());
    }

    CliDesktop desktop(std::vector<std::string>{});
    MainForm form(desktop);
    if (!LoadDataFile("lookup", desktop, form, options.data)) return 2;
    // An empty data file is refused here, before any line is read.
    if (form.Records().Count() == 0)
        return Fail("データファイルにレコードがありません / the data file holds no records");
    const std::u16string dataFile = ChosenDataFile(form, options.data);

    // By address: one row per line from the address index's matcher; with --column, the
    // spreadsheet with the clerk's columns appended. By keyword in JSON, the index splits the
    // records.
    std::optional<AddressMatcher> matcher;
    AddressIndex index;
    // Column mode needs the matcher whatever --by says.
    if (options.by == "address" || column) {
        matcher = LoadAddressMatcher("lookup", dataFile, form.Records());
        if (!matcher) return 2;
        // Column mode writes its own spreadsheet and returns here, without RowWriter or
        // AnswerWriter.
        if (column) return RunColumnMode(*input, *column, *matcher, form.Records());
    } else if (*rowFormat == RowFormat::Json) {
        try {
            index = AddressIndexIfAny(dataFile, form.Records());
        } catch (const ServiceError& error) {
            return Fail(error.what());
        }
    }

    RowWriter writer(*rowFormat, options.encoding == "cp932");
    // The index is the matcher's own when one is loaded, else the one loaded for JSON, else a
    // default-constructed one.
    AnswerWriter answers(writer, form.Records(), matcher ? &*matcher : nullptr,
                         matcher ? matcher->Index() : index);
    answers.Start();
    // Each line is either answered or refused through the two callbacks; the input encoding is
    // CP932 only when --input-encoding names it.
    return AnswerLines("lookup", *input, options.inputEncoding == "cp932", kMaxLookupLineBytes,
                       {[&](size_t line, std::string_view text) { answers.Answer(line, text); },
                        [&](size_t line, std::string_view error) { answers.Refuse(line, error); }});
}

}  // namespace kelvora
