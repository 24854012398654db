/*
 * Runs the address command. It checks the operands and the output format, loads the data file and
 * builds a matcher from its address index, then answers each argument in turn through
 * AnswerWriter, numbering rows from 1.
 */
#include "ui/cli/AddressCommand.h"

#include <exception>
#include <optional>

#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "ui/cli/AddressCommands.h"
#include "ui/cli/AnswerWriter.h"
#include "ui/cli/CliDesktop.h"
#include "ui/cli/CommandLine.h"
#include "ui/cli/JsonAnswers.h"
#include "ui/cli/LoadData.h"
#include "ui/cli/LookupCommand.h"

namespace kelvora {

int RunAddressCommand(const AddressOptions& options) {
    if (options.operands.empty())
        return ReportError("address", "住所がありません / no address given");
    const std::optional<RowFormat> rowFormat =
        ChosenRowFormat(options.format, options.encoding, "address");
    // A format or encoding that cannot be used ends the run with status 2 before any data is
    // loaded.
    if (!rowFormat) return 2;
    CliDesktop desktop(std::vector<std::string>{});
    MainForm form(desktop);
    if (!LoadDataFile("address", desktop, form, options.data)) return 2;
    const std::optional<AddressMatcher> matcher =
        LoadAddressMatcher("address", ChosenDataFile(form, options.data), form.Records());
    if (!matcher) return 2;

    // The writer is told to write CP932 only when that encoding was asked for.
    RowWriter writer(*rowFormat, options.encoding == "cp932");
    AnswerWriter answers(writer, form.Records(), &*matcher, matcher->Index());
    answers.Start();
    int status = 0;
    for (size_t i = 0; i < options.operands.size(); ++i) {
        const std::string& address = options.operands[i];
        const std::string where = "argument " + std::to_string(i + 1) + ": ";
        // An argument that is not UTF-8 still gets a refusal row, so there is one row per
        // argument, and the run goes on with status 2.
        if (!IsValidUtf8(address)) {
            answers.Refuse(i + 1, kLineNotDecodable);
            status = ReportError("address", where + "UTF-8 として読めません / not valid UTF-8");
            continue;
        }
        try {
            // A missing code raises status to 1 only while nothing has failed, so an earlier 2 is
            // kept.
            if (!answers.Answer(i + 1, address) && status == 0) status = 1;
        } catch (const std::exception& error) {
            // An exception ends the run at once with status 2, and the remaining arguments are not
            // answered.
            return ReportError("address", where + error.what());
        }
    }
    return status;
}

}  // namespace kelvora
