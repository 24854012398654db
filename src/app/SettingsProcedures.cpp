// The per-user settings folder and the stored options.
#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "link/Settings.h"

namespace kelvora {
namespace {

// The check boxes behind the stored options, in the order of their lines in the file.
constexpr std::array<ControlId, kStoredOptionCount> kStoredControls{
    ControlId::Check1_0, ControlId::Check1_1, ControlId::Check2, ControlId::CheckClickOff};

}  // namespace

void MainForm::InitSettingsDir() {
    settingsDir_ = SettingsDirFor(desktop_.AppDataFolder(), desktop_.ProgramFolder(),
                                  desktop_.PathSeparator());
    if (!desktop_.PathExists(settingsDir_)) desktop_.CreateFolder(settingsDir_);
}

// A settings file that cannot be loaded stops every start until it is gone: the report says so.
void MainForm::LoadSettings() {
    const std::u16string path = PathInSettingsDir(kSettingsFileName);
    StoredOptions stored{};
    try {
        stored = ParseSettings(desktop_.ReadTextFile(path), ToUtf8(path));
    } catch (const ServiceError& error) {
        throw ServiceError(error.what() + SettingsFileWayOut(ToUtf8(path)));
    }
    for (size_t k = 0; k < kStoredOptionCount; ++k) SetCheckValue(kStoredControls[k], stored[k]);
}

void MainForm::SaveSettings() {
    StoredOptions stored{};
    for (size_t k = 0; k < kStoredOptionCount; ++k) stored[k] = Control(kStoredControls[k]).value;
    desktop_.WriteTextFile(PathInSettingsDir(kSettingsFileName), FormatSettings(stored));
}

}  // namespace kelvora
