#pragma once
// The settings file "rvt.ini": the stored options, one per line between blank lines.
#include <array>
#include <string>
#include <string_view>

namespace kelvora {

inline constexpr std::u16string_view kSettingsFileName = u"rvt.ini";

// The stored options' values (0, 1 or 2), in the order of their lines: the file holds an empty
// line, one line per option, then three empty lines.
inline constexpr size_t kStoredOptionCount = 4;
using StoredOptions = std::array<int, kStoredOptionCount>;

// Reads the items of a settings file up to the second empty line after the options (items end at
// a comma or a line end; leading blanks are skipped; enclosing quotes are removed). The options'
// items take the value of their leading numeric part, rounded half to even. Throws ServiceError
// naming fileName when fewer items are present or a value is not 0, 1 or 2.
StoredOptions ParseSettings(std::u16string_view text, const std::string& fileName);

// What a report of a settings file that cannot be loaded adds: the file's full path and that
// deleting it restores the default options (UTF-8, in Japanese and in English).
std::string SettingsFileWayOut(const std::string& path);

// The lines the tool writes, each ended by CR LF.
std::u16string FormatSettings(const StoredOptions& options);

// The settings folder: the application-data folder followed by the last component of the
// program folder together with the separator in front of it.
std::u16string SettingsDirFor(std::u16string_view appDataFolder, std::u16string_view programFolder,
                              char16_t separator);

}  // namespace kelvora
