// The per-user settings folder and the four stored options.
#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "link/Settings.h"

namespace kelvora {

void MainForm::InitSettingsDir() {
    settingsDir_ = SettingsDirFor(desktop_.AppDataFolder(), desktop_.ProgramFolder(),
                                  desktop_.PathSeparator());
    if (!desktop_.PathExists(settingsDir_)) desktop_.CreateFolder(settingsDir_);
}

void MainForm::LoadSettings() {
    const std::u16string path = PathInSettingsDir(kSettingsFileName);
    const StoredOptions stored = ParseSettings(desktop_.ReadTextFile(path), ToUtf8(path));
    SetCheckValue(ControlId::Check1_0, stored.postalMark);
    SetCheckValue(ControlId::Check1_1, stored.withAddress);
    SetCheckValue(ControlId::Check2, stored.fillAddress);
    SetCheckValue(ControlId::CheckClickOff, stored.closeAfterPick);
}

void MainForm::SaveSettings() {
    const StoredOptions stored{Control(ControlId::Check1_0).value,
                               Control(ControlId::Check1_1).value, Control(ControlId::Check2).value,
                               Control(ControlId::CheckClickOff).value};
    desktop_.WriteTextFile(PathInSettingsDir(kSettingsFileName), FormatSettings(stored));
}

}  // namespace kelvora
