/*
 * Chooses the data file a command reads and loads its records through the user's cache.
 * LoadDataFile checks that the file exists before loading, so the missing-file case is reported
 * directly. The load itself runs inside the form's event, so other failures end the form instead
 * of escaping.
 */
#include "ui/cli/LoadData.h"

#include "desktop/AnsiCodec.h"
#include "desktop/CacheFiles.h"
#include "postal/StoreCache.h"
#include "ui/cli/CommandLine.h"

namespace kelvora {

std::u16string ChosenDataFile(MainForm& form, const std::optional<std::string>& dataFile) {
    return dataFile ? FromUtf8(*dataFile) : form.DataFilePath();
}

namespace {

std::string NoDataFile(const std::u16string& path) {
    return "データファイルがありません / no data file: " + ToUtf8(path);
}

}  // namespace

RecordStore LoadDataRecords(DesktopServices& desktop, const std::u16string& path) {
    // LoadDataRecords keeps its own check, so it throws for a missing file whoever calls it.
    if (!desktop.FileExists(path)) throw ServiceError(NoDataFile(path));
    return LoadRecordsThroughCache(desktop, OpenUserCacheFolder(), path);
}

bool LoadDataFile(std::string_view command, CliDesktop& desktop, MainForm& form,
                  const std::optional<std::string>& dataFile) {
    const std::u16string path = ChosenDataFile(form, dataFile);
    if (!desktop.FileExists(path)) {
        ReportError(command, NoDataFile(path));
        return false;
    }
    form.RunEvent([&] { form.UseRecords(LoadDataRecords(desktop, path)); });
    // Ended() after the event means loading threw, and the form handled that failure.
    return !form.Ended();
}

}  // namespace kelvora
