#include "ui/cli/LoadData.h"

#include <cstdio>

#include "desktop/AnsiCodec.h"
#include "desktop/CacheFiles.h"
#include "postal/StoreCache.h"

namespace kelvora {

bool LoadDataFile(CliDesktop& desktop, MainForm& form, const std::optional<std::string>& dataFile) {
    const std::u16string path = dataFile ? FromUtf8(*dataFile) : form.DataFilePath();
    if (!desktop.FileExists(path)) {
        std::fprintf(stderr, "データファイルがありません: %s\n", ToUtf8(path).c_str());
        return false;
    }
    form.RunEvent(
        [&] { form.UseRecords(LoadRecordsThroughCache(desktop, OpenUserCacheFolder(), path)); });
    return !form.Ended();
}

}  // namespace kelvora
