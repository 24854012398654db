#include "ui/cli/LoadData.h"

#include "desktop/AnsiCodec.h"
#include "desktop/CacheFiles.h"
#include "postal/StoreCache.h"
#include "ui/cli/CommandLine.h"

namespace kelvora {

std::u16string ChosenDataFile(MainForm& form, const std::optional<std::string>& dataFile) {
    return dataFile ? FromUtf8(*dataFile) : form.DataFilePath();
}

bool LoadDataFile(std::string_view command, CliDesktop& desktop, MainForm& form,
                  const std::optional<std::string>& dataFile) {
    const std::u16string path = ChosenDataFile(form, dataFile);
    if (!desktop.FileExists(path)) {
        ReportError(command, "データファイルがありません / no data file: " + ToUtf8(path));
        return false;
    }
    form.RunEvent(
        [&] { form.UseRecords(LoadRecordsThroughCache(desktop, OpenUserCacheFolder(), path)); });
    return !form.Ended();
}

}  // namespace kelvora
