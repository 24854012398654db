#include "ui/cli/LoadData.h"

#include "desktop/AnsiCodec.h"
#include "ui/cli/CommandLine.h"
#include "ui/cli/StoreCache.h"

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
    const std::string key = DataFileKey(path);
    RecordStore cached;
    if (!key.empty() && ReadCachedStore(path, key, cached)) {
        form.UseRecords(std::move(cached));
        return true;
    }
    try {
        form.LoadRecords(path);
    } catch (const std::exception& error) {
        ReportError(command, error.what());
        return false;
    }
    if (!key.empty()) WriteCachedStore(path, key, form.Records());
    return true;
}

}  // namespace kelvora
