#include "prepare/CleanTownArea.h"

#include <algorithm>

#include "address/AddressKey.h"
#include "address/TownNote.h"

namespace kelvora {
namespace {

constexpr char16_t kOpen = u'（';
constexpr char16_t kClose = u'）';

bool IsDigit(char16_t c) { return (c >= u'０' && c <= u'９') || (c >= u'0' && c <= u'9'); }

// "以下に掲載がない場合", "境町の次に番地がくる場合", "小菅村の次に６６４番地以降がくる場合": the
// code of the whole municipality, or of the addresses that carry no town name. The address
// matcher reads the second kind by the same parser.
bool IsNoTownNote(std::u16string_view town) {
    return town == u"以下に掲載がない場合" ||
           ParseNumberFollowsNote(AddressKeyText(town)).has_value();
}

// "利島村一円" under 利島村: the whole municipality. 多賀町's town "一円" is a real place name.
bool IsWholeMunicipality(std::u16string_view city, std::u16string_view town) {
    constexpr std::u16string_view kWhole = u"一円";
    if (!town.ends_with(kWhole) || town.size() == kWhole.size()) return false;
    return city.ends_with(town.substr(0, town.size() - kWhole.size()));
}

void EraseAll(std::u16string& text, std::u16string_view part) {
    for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
}

// "大手町ＪＡビル（１階）" -> "大手町ＪＡビル１階".
void UnbracketTrailingFloor(std::u16string& town) {
    if (!town.ends_with(u"階）")) return;
    size_t at = town.size() - 2;
    while (at > 0 && IsDigit(town[at - 1])) --at;
    if (at == town.size() - 2 || at == 0 || town[at - 1] != kOpen) return;
    town.pop_back();
    town.erase(at - 1, 1);
}

// Drops bracketed notes at the end: "協和（８８－２、２７１－１０…番地）" -> "協和".
void DropTrailingNotes(std::u16string& town) {
    while (!town.empty() && town.back() == kClose) {
        size_t depth = 0;
        size_t at = town.size();
        while (at > 0) {
            --at;
            if (town[at] == kClose) ++depth;
            if (town[at] == kOpen && --depth == 0) break;
        }
        if (depth != 0) return;  // unbalanced: leave it to the final check
        town.erase(at);
    }
}

// Iwate's land-division notes: "種市第１地割～第３地割" -> "種市", "杉名畑４４地割" -> "杉名畑".
void TrimLandDivisions(std::u16string& town) {
    constexpr std::u16string_view kDivision = u"地割";
    for (size_t at = town.find(kDivision); at != std::u16string::npos;
         at = town.find(kDivision, at + kDivision.size())) {
        size_t start = at;
        while (start > 0 && IsDigit(town[start - 1])) --start;
        if (start == at) continue;
        if (start > 0 && town[start - 1] == u'第') --start;
        town.erase(start);
        return;
    }
}

}  // namespace

std::u16string CleanTownArea(std::u16string_view city, std::u16string_view town) {
    if (IsNoTownNote(town) || IsWholeMunicipality(city, town)) return u"";
    std::u16string cleaned(town);
    EraseAll(cleaned, u"（高層棟）");
    UnbracketTrailingFloor(cleaned);
    DropTrailingNotes(cleaned);
    TrimLandDivisions(cleaned);
    // What is left of a list or a range of places is not one place: "甲、乙", "１～３丁目".
    if (cleaned.find_first_of(u"～、（）") != std::u16string::npos) return u"";
    return cleaned;
}

}  // namespace kelvora

namespace kelvora {

TownAndNote SplitTownNote(std::u16string_view city, std::u16string_view town) {
    if (IsNoTownNote(town) || IsWholeMunicipality(city, town)) return {u"", std::u16string(town)};
    const size_t open = std::min(town.find(kOpen), town.size());
    return {std::u16string(town.substr(0, open)), std::u16string(town.substr(open))};
}

std::u16string_view TownReading(std::u16string_view town, std::u16string_view reading) {
    if (town.empty()) return {};
    return reading.substr(0, std::min(reading.find(kOpen), reading.size()));
}

}  // namespace kelvora
