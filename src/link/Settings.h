#pragma once
// The settings file "rvt.ini": four stored options, one per line between blank lines.
#include <string>
#include <string_view>

namespace kelvora {

inline constexpr std::u16string_view kSettingsFileName = u"rvt.ini";

struct StoredOptions {
    int postalMark = 0;      // Check1(0)
    int withAddress = 0;     // Check1(1)
    int fillAddress = 1;     // Check2
    int closeAfterPick = 0;  // CheckClickOff
};

// Reads the seven items of a settings file (items end at a comma or a line end; leading blanks
// are skipped; enclosing quotes are removed). Items 2 to 5 take the value of their leading
// numeric part, rounded half to even. Throws ServiceError naming fileName when fewer than seven
// items are present or a value is not 0, 1 or 2.
StoredOptions ParseSettings(std::u16string_view text, const std::string& fileName);

// The eight lines the tool writes, each ended by CR LF.
std::u16string FormatSettings(const StoredOptions& options);

// The settings folder: the application-data folder followed by the last component of the
// program folder together with the separator in front of it.
std::u16string SettingsDirFor(std::u16string_view appDataFolder, std::u16string_view programFolder,
                              char16_t separator);

}  // namespace kelvora
