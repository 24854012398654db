// The start-up sequence, run while the window is created and before it is shown.
#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "link/Settings.h"

namespace kelvora {

void MainForm::Start() {
    // Inside RunEvent, EndProgram or an unexpected error ends the program, the error reported
    // first.
    RunEvent([this] {
        const std::u16string dataFile = DataFilePath();
        // A missing data file stops start-up before the settings folder is made.
        if (!desktop_.FileExists(dataFile)) {
            ShowWarning(u"データファイルがありません");
            EndProgram();
        }
        InitSettingsDir();
        SetCaption(ControlId::LabelVVer0, BannerText(desktop_.FileModifiedTime(dataFile)));
        LoadRecords(dataFile);
        // The settings path needs the folder that InitSettingsDir set; with no settings file the
        // check boxes keep their values.
        if (desktop_.FileExists(PathInSettingsDir(kSettingsFileName))) LoadSettings();
        request_ = ParseCommandLine(desktop_.CommandLine());
        if (request_.callerMode) SetUpCallerMode();
        RunAutoLookup();
    });
}

void MainForm::LoadRecords(const std::u16string& path) {
    records_.Load(desktop_.ReadTextFile(path), ToUtf8(path));
}

}  // namespace kelvora
