/*
 * Turns settings text into option values and back, and builds the settings folder and the note
 * added to load errors. ReadItems gives every line at least one item, so the leading empty line is
 * item 1 and the options are items 2 to 5. ParseSettings reads each option item with LeadingNumber
 * and rounds it. FormatSettings writes the same shape, so its output parses back to the same
 * values.
 */
#include "link/Settings.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"
#include "desktop/TextLines.h"

namespace kelvora {
namespace {

// The empty line before the options, and the lines after them: two are read, three written.
constexpr size_t kLinesBefore = 1;
// One leading line, four options and two trailing lines make seven items that must be present; any
// items after them are ignored.
constexpr size_t kItemsRead = kLinesBefore + kStoredOptionCount + 2;
constexpr size_t kLinesAfter = 3;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Splits the text into items: each line holds one or more items separated by commas.
std::vector<std::u16string> ReadItems(std::u16string_view text) {
    std::vector<std::u16string> items;
    ForEachTextLine(text, [&](std::u16string_view line) {
        size_t pos = 0;
        for (;;) {
            while (pos < line.size() && IsBlank(line[pos])) ++pos;
            std::u16string item;
            if (pos < line.size() && line[pos] == u'"') {
                const size_t close = line.find(u'"', pos + 1);
                const size_t end = close == std::u16string_view::npos ? line.size() : close;
                // A quoted item runs to the closing quote or to the line end. Text between the
                // closing quote and the next comma is dropped, so "1"x,2 gives the items 1 and 2.
                item = line.substr(pos + 1, end - pos - 1);
                pos = line.find(u',', end);
            } else {
                const size_t comma = line.find(u',', pos);
                item =
                    line.substr(pos, comma == std::u16string_view::npos ? line.npos : comma - pos);
                pos = comma;
            }
            // An empty line still pushes one empty item, which is why blank lines count as items;
            // a trailing comma adds one more empty item.
            items.push_back(std::move(item));
            if (pos == std::u16string_view::npos) break;
            ++pos;
        }
        return true;
    });
    return items;
}

// The number that the leading numeric part of the item spells (blanks and line feeds inside
// ignored): optional sign, digits, a fraction and an exponent. No numeric part gives 0.
double LeadingNumber(std::u16string_view item) {
    std::string number;
    for (char16_t c : item) {
        if (IsBlank(c) || c == u'\n') continue;
        // The scan stops at the first non-ASCII character; ASCII letters are kept and end the
        // number further on.
        if (c > 0x7F) break;
        number += static_cast<char>(c);
    }
    size_t pos = 0;
    std::string accepted;
    if (pos < number.size() && (number[pos] == '+' || number[pos] == '-'))
        accepted += number[pos++];
    const size_t digitsStart = accepted.size();
    bool point = false;
    // At most one point is accepted, so "1.5.2" reads as 1.5.
    while (pos < number.size() && (std::isdigit(static_cast<unsigned char>(number[pos])) ||
                                   (number[pos] == '.' && !point))) {
        point = point || number[pos] == '.';
        accepted += number[pos++];
    }
    // No digits, or a lone point, gives 0: "abc", "-" and "." all read as 0.
    if (accepted.size() == digitsStart || accepted.substr(digitsStart) == ".") return 0;
    if (pos < number.size() && (number[pos] == 'e' || number[pos] == 'E')) {
        std::string exponent = "e";
        size_t e = pos + 1;
        if (e < number.size() && (number[e] == '+' || number[e] == '-')) exponent += number[e++];
        const size_t expDigits = exponent.size();
        while (e < number.size() && std::isdigit(static_cast<unsigned char>(number[e]))) {
            exponent += number[e++];
        }
        // The exponent counts only with at least one digit and at most six characters after the e.
        // "1e2" reads as 100, "1e" as 1, and "1e1234567" as 1.
        if (exponent.size() > expDigits && exponent.size() < 8) accepted += exponent;
    }
    return std::strtod(accepted.c_str(), nullptr);
}

}  // namespace

StoredOptions ParseSettings(std::u16string_view text, const std::string& fileName) {
    const std::vector<std::u16string> items = ReadItems(text);
    if (items.size() < kItemsRead) {
        throw ServiceError(fileName + ": the settings file holds " + std::to_string(items.size()) +
                           " items, " + std::to_string(kItemsRead) + " are needed");
    }
    StoredOptions values{};
    for (size_t k = 0; k < kStoredOptionCount; ++k) {
        const std::u16string& item = items[kLinesBefore + k];
        // 2.5 gives 2, 0.5 gives 0, and 2.6 gives 3, which is refused below.
        const double rounded = std::nearbyint(LeadingNumber(item));  // half to even
        if (rounded != 0 && rounded != 1 && rounded != 2) {
            throw ServiceError(fileName + ", item " + std::to_string(kLinesBefore + k + 1) +
                               ": a check box takes 0, 1 or 2, not \"" + ToUtf8(item) + "\"");
        }
        values[k] = static_cast<int>(rounded);
    }
    return values;
}

std::string SettingsFileWayOut(const std::string& path) {
    return "\n\n設定ファイル " + path +
           " を削除すると、既定の設定に戻ります。\nDeleting the settings file " + path +
           " restores the default options.";
}

std::u16string FormatSettings(const StoredOptions& options) {
    std::vector<std::u16string> lines(kLinesBefore);
    for (int value : options)
        lines.push_back(std::u16string(1, static_cast<char16_t>(u'0' + value)));
    lines.resize(lines.size() + kLinesAfter);
    return JoinTextLines(lines);
}

std::u16string SettingsDirFor(std::u16string_view appDataFolder, std::u16string_view programFolder,
                              char16_t separator) {
    const size_t last = programFolder.find_last_of(separator);
    std::u16string dir(appDataFolder);
    // With the application-data folder "C:\data", the program folder "D:\tools\app" and the
    // separator '\', the result is "C:\data\app". A program folder without the separator leaves
    // the application-data folder as it is.
    if (last != std::u16string_view::npos) dir += programFolder.substr(last);
    return dir;
}

}  // namespace kelvora
