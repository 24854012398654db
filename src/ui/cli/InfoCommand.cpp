/*
 * Prints the data file's path and the program version before loading anything, so both lines
 * appear even when loading then fails. It then loads the records, reads the file's modified time
 * inside the form's event and prints that date and the record count. Each failure returns 2.
 */
#include "ui/cli/InfoCommand.h"

#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "desktop/Version.h"
#include "ui/cli/CliDesktop.h"
#include "ui/cli/LoadData.h"
#include "ui/cli/Output.h"

namespace kelvora {

int RunInfoCommand(const InfoOptions& options) {
    CliDesktop desktop(std::vector<std::string>{});
    MainForm form(desktop);
    const std::u16string dataFile = ChosenDataFile(form, options.data);
    WriteOut("データファイル / data file: " + ToUtf8(dataFile) + "\n");
    WriteOut("バージョン / version: " + std::string(ProgramVersion::kText) + "\n");
    // LoadDataFile writes its own message on standard error, so only the status is returned here.
    if (!LoadDataFile("info", desktop, form, options.data)) return 2;
    // A date that cannot be read or converted is an unexpected error, as in the window's banner.
    LocalTime date;
    // The read runs as the form's event, so a failure ends the form instead of escaping. Ended()
    // right after it tells that the date line must not be written.
    form.RunEvent([&] { date = desktop.FileModifiedTime(dataFile); });
    if (form.Ended()) return 2;
    WriteOut("データの日付 / data date: " + std::to_string(date.year) + "/" +
             std::to_string(date.month) + "/" + std::to_string(date.day) + "\n");
    WriteOut("件数 / records: " + std::to_string(form.Records().Count()) + "\n");
    return 0;
}

}  // namespace kelvora
