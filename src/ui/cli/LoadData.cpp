#include "ui/cli/LoadData.h"

#include <cstdio>

#include "desktop/AnsiCodec.h"
#include "ui/cli/StoreCache.h"

namespace kelvora {

bool LoadDataFile(CliDesktop& desktop, MainForm& form, const std::optional<std::string>& dataFile) {
    const std::u16string path = dataFile ? FromUtf8(*dataFile) : form.DataFilePath();
    if (!desktop.FileExists(path)) {
        std::fprintf(stderr, "データファイルがありません: %s\n", ToUtf8(path).c_str());
        return false;
    }
    const std::string key = DataFileKey(path);
    RecordStore cached;
    if (!key.empty() && ReadCachedStore(path, key, cached)) {
        form.UseRecords(std::move(cached));
        return true;
    }
    form.RunEvent([&] { form.LoadRecords(path); });
    if (form.Ended()) return false;
    if (!key.empty()) WriteCachedStore(path, key, form.Records());
    return true;
}

}  // namespace kelvora
