#include "ui/cli/InfoCommand.h"

#include <cstdio>

#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "desktop/Version.h"
#include "ui/cli/CliDesktop.h"

namespace kelvora {

int RunInfoCommand(const std::vector<std::string>& arguments) {
    if (!(arguments.empty() || (arguments.size() == 2 && arguments[0] == "--data"))) {
        std::fprintf(stderr, "kelvora-cli info: the only option is --data FILE\n");
        return 2;
    }
    CliDesktop desktop(std::vector<std::string>{});
    MainForm form(desktop);
    const std::u16string dataFile =
        arguments.empty() ? form.DataFilePath() : FromUtf8(arguments[1]);
    std::printf("データファイル / data file: %s\n", ToUtf8(dataFile).c_str());
    std::printf("バージョン / version: %s\n", ProgramVersion::kText);
    if (!desktop.FileExists(dataFile)) {
        std::fprintf(stderr, "データファイルがありません / no data file: %s\n",
                     ToUtf8(dataFile).c_str());
        return 2;
    }
    // A date that cannot be read or converted is an unexpected error, as in the window's banner.
    LocalTime date;
    form.RunEvent([&] { date = desktop.FileModifiedTime(dataFile); });
    if (form.Ended()) return 2;
    std::printf("データの日付 / data date: %d/%d/%d\n", date.year, date.month, date.day);
    form.RunEvent([&] { form.LoadRecords(dataFile); });
    if (form.Ended()) return 2;
    std::printf("件数 / records: %zu\n", form.Records().Count());
    return 0;
}

int RunVersionCommand(const std::vector<std::string>&) {
    std::printf("kelvora-cli %s\n", ProgramVersion::kText);
    return 0;
}

}  // namespace kelvora
