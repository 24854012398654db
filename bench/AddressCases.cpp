/*
 * Builds the benchmark's labelled address cases and writes each one in the forms the matcher is
 * measured on. OfficeCases indexes all rows once into Tables (town spellings, floor rows,
 * city-wide codes, readings, office names). It labels each office by trying a building's floor
 * row, then the longest town spelling at the head of its town and street, then a city-wide code,
 * and counts the offices it cannot settle. HandCases reads tab-separated cases from a file and
 * builds its own Tables from the same rows to attach readings. WriteAddress rewrites a case's
 * street with the helpers here: characters through NormalizeForMatch, kanji numerals, hyphens, or
 * a kana reading with numbers.
 */
#include "AddressCases.h"

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>

#include "address/AddressKey.h"
#include "desktop/AnsiCodec.h"
#include "postal/NormalizeForMatch.h"

namespace kelvora::bench {
namespace {

using Place = std::tuple<std::u16string_view, std::u16string_view, std::u16string_view>;
using CityName = std::pair<std::u16string_view, std::u16string_view>;

// A floor row of a building has a note that ends in 階） for a numbered floor or is exactly the
// unknown-or-basement note; such rows go to Tables::floors instead of the town spellings.
bool IsFloorNote(std::u16string_view note) {
    return note.ends_with(u"階）") || note == u"（地階・階層不明）";
}

// An ASCII or full-width digit's value, or -1.
int DigitValue(char16_t c) {
    // Both digit ranges are contiguous, so subtracting the zero gives 0 to 9; for example '７'
    // gives 7.
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'０' && c <= u'９') return c - u'０';
    return -1;
}

// The number at the start of text and how many characters it takes.
std::optional<std::pair<long, size_t>> LeadingNumber(std::u16string_view text) {
    long value = 0;
    size_t length = 0;
    // Digits are read up to the first non-digit, with ASCII and full-width mixed freely: "１２３番"
    // gives {123, 3}.
    while (length < text.size() && DigitValue(text[length]) >= 0) {
        value = value * 10 + DigitValue(text[length]);
        ++length;
    }
    if (length == 0) return std::nullopt;
    return std::make_pair(value, length);
}

// The 丁目 a street starts with ("２丁目７－２"), or -1.
long LeadingChome(std::u16string_view street) {
    const auto number = LeadingNumber(street);
    // "２丁目７－２" gives 2, while "７－２" has a number but no 丁目 after it and gives -1, which
    // OfficeLabel takes as no way to choose among 丁目 rows.
    if (!number || !street.substr(number->second).starts_with(u"丁目")) return -1;
    return number->first;
}

// The floor named in a street after a building ("…ビル２Ｆ", "１０階"), 0 for none or a basement.
long FloorIn(std::u16string_view text) {
    for (size_t at = 0; at < text.size(); ++at) {
        // Only the start of each digit run is tried, and LeadingNumber reads the run whole, so
        // "１０階" gives 10.
        if (DigitValue(text[at]) < 0 || (at > 0 && DigitValue(text[at - 1]) >= 0)) continue;
        const auto number = LeadingNumber(text.substr(at));
        const size_t end = at + number->second;
        // The first run followed by 階, Ｆ or F decides; "ビル２Ｆ" gives 2, and a run with none of
        // these after it is passed over.
        if (end < text.size() && (text[end] == u'階' || text[end] == u'Ｆ' || text[end] == u'F')) {
            // A Ｂ, B or 下 right before the number marks a basement, as in "Ｂ１Ｆ", which gives 0 so
            // that OfficeLabel falls back to the unknown-floor row.
            const bool basement =
                at > 0 && (text[at - 1] == u'Ｂ' || text[at - 1] == u'B' || text[at - 1] == u'下');
            return basement ? 0 : number->first;
        }
    }
    return 0;
}

// The code a （Ｎ～Ｍ丁目）, （Ｎ丁目） or （Ｎ、Ｍ丁目） note gives to chome, or nothing.
bool ChomeNoteHolds(std::u16string_view note, long chome) {
    if (!note.starts_with(u"（") || !note.ends_with(u"丁目）")) return false;
    // Strips the opening （ and the closing 丁目）, so "（１～３丁目）" leaves "１～３"; the loop then reads
    // numbers or ranges separated by 、.
    std::u16string_view body = note.substr(1, note.size() - 4);
    while (!body.empty()) {
        const auto low = LeadingNumber(body);
        if (!low) return false;
        body.remove_prefix(low->second);
        long high = low->first;
        // Either wave dash makes a range, and a bare number is a range of one: for "（１、５丁目）" chome
        // 5 holds but 3 does not.
        if (!body.empty() && (body.front() == u'～' || body.front() == u'〜')) {
            const auto to = LeadingNumber(body.substr(1));
            if (!to) return false;
            high = to->first;
            body.remove_prefix(1 + to->second);
        }
        if (chome >= low->first && chome <= high) return true;
        // Anything but 、 between items means the note is not one of these forms, so it does not
        // hold.
        if (!body.empty() && body.front() != u'、') return false;
        if (!body.empty()) body.remove_prefix(1);
    }
    return false;
}

std::u16string Hiragana(std::u16string_view katakana) {
    std::u16string out(katakana);
    for (char16_t& c : out) {
        // Katakana ァ to ヶ lie 0x60 above their hiragana, so ア becomes あ; ヵ and ヶ are kept as they
        // are.
        if (c >= u'ァ' && c <= u'ヶ' && c != u'ヵ' && c != u'ヶ')
            c = static_cast<char16_t>(c - 0x60);
    }
    return out;
}

// The town as Japan Post's two files may spell it differently (一条 or １条, ケ or ヶ, with or
// without 大字 or 字, in front or before a part: 大雄字高津野 is KEN_ALL's 大雄高津野); only the
// spelling is folded, nothing of the notes is read.
std::u16string TownSpelling(std::u16string_view town) {
    std::u16string key = AddressKeyText(town);
    // 大字 is removed before 字, since removing 字 first would leave the 大 behind.
    for (std::u16string_view prefix : {u"大字", u"字"}) {
        // Every occurrence is erased, not just the first, so a 字 before a part goes as well as one
        // in front.
        for (size_t at; (at = key.find(prefix)) != std::u16string::npos;)
            key.erase(at, prefix.size());
    }
    return key;
}

// The street phrase ahead of a Kyoto town in an office's town column (四条通麩屋町西入立売東町):
// its length, or 0.
size_t StreetPhraseLength(std::u16string_view town) {
    size_t end = 0;
    // The end of the phrase that ends last counts: in 四条通麩屋町西入立売東町 the phrase is the first 8
    // characters, leaving 立売東町.
    for (std::u16string_view phrase : {u"上る", u"下る", u"西入", u"東入", u"上ル", u"下ル"}) {
        const size_t at = town.find(phrase);
        if (at != std::u16string_view::npos) end = std::max(end, at + phrase.size());
    }
    // A ル right after the phrase is taken as part of it.
    if (end < town.size() && town[end] == u'ル') ++end;
    return end;
}

// Lookups built once from all rows and shared by OfficeLabel, NamesAnotherOffice and the readings;
// they hold pointers into rows, which must outlive them.
struct Tables {
    // Town spellings per city, without floors.
    std::map<CityName, std::map<std::u16string, std::vector<const AddressRow*>>> towns;
    // Floor rows per city are kept apart, so a town lookup never lands on a building's floor.
    std::map<CityName, std::vector<const AddressRow*>> floors;
    // The city's fallback code, taken from its row with no town and the note 以下に掲載がない場合.
    std::map<CityName, std::u16string_view> cityCodes;
    // Where a number follows the municipality's name (いの町の次に番地がくる場合).
    std::map<CityName, std::u16string_view> numberCodes;
    // Cities whose no-town row names something followed by a range of numbers; OfficeLabel leaves
    // their numbered addresses out.
    std::set<CityName> numberRanges;
    // Offices' names by city and town, to leave out addresses that name another office.
    std::map<Place, std::vector<const AddressRow*>> offices;
    std::map<Place, std::set<std::u16string_view>>
        readings;  // town kana: the towns of that reading
    // Prefectures per city name, so that a city found in more than one prefecture is left out of
    // the NoPrefecture form.
    std::map<std::u16string_view, std::set<std::u16string_view>> cityPrefectures;

    explicit Tables(const std::vector<AddressRow>& rows) {
        for (const AddressRow& row : rows) {
            // Offices are filed by place but never enter the area tables below.
            if (row.kind == AddressRowKind::Office)
                offices[{row.prefecture, row.city, row.town}].push_back(&row);
            if (row.kind != AddressRowKind::Area) continue;
            cityPrefectures[row.city].insert(row.prefecture);
            if (row.town.empty()) {
                if (row.note == u"以下に掲載がない場合")
                    cityCodes[{row.prefecture, row.city}] = row.code;
                // A range of numbers after the name (琴平町の次に１～４２６番地がくる場合) is
                // more than these simple rules read: such a city's numbers are left unlabelled.
                if (row.note.find(u"の次に") != std::u16string::npos &&
                    row.note.find(u"の次に番地がくる場合") == std::u16string::npos)
                    numberRanges.insert({row.prefecture, row.city});
                // When the name before の次に番地がくる場合 is the city's own ending, numbers after the city
                // take this row's code; otherwise the name is a town and the row is filed under
                // its spelling.
                const size_t follows = row.note.find(u"の次に番地がくる場合");
                if (follows != std::u16string::npos) {
                    const std::u16string_view name = row.note.substr(0, follows);
                    if (row.city.ends_with(name)) {
                        numberCodes[{row.prefecture, row.city}] = row.code;
                    } else {
                        towns[{row.prefecture, row.city}][TownSpelling(name)].push_back(&row);
                    }
                }
                continue;
            }
            if (IsFloorNote(row.note)) {
                floors[{row.prefecture, row.city}].push_back(&row);
                continue;
            }
            towns[{row.prefecture, row.city}][TownSpelling(row.town)].push_back(&row);
            // Every distinct town of a reading is gathered, so Reading can tell whether a kana
            // spelling names only one town.
            readings[{row.prefecture, row.city, row.townKana}].insert(row.town);
        }
        // A town whose name ends in 町 or 村 is also written without it, where that names no
        // other town (太田市東今泉 for 東今泉町).
        for (auto& [city, spellings] : towns) {
            std::map<std::u16string, std::vector<const AddressRow*>> shortened;
            std::set<std::u16string> shared;
            for (const auto& [spelling, list] : spellings) {
                // Spellings under 3 characters are skipped, so no base is shorter than 2
                // characters.
                if (spelling.size() < 3 ||
                    (!spelling.ends_with(u"町") && !spelling.ends_with(u"村")))
                    continue;
                const std::u16string base = spelling.substr(0, spelling.size() - 1);
                // A base that is already a town keeps its own rows.
                if (spellings.contains(base)) continue;
                // When two spellings shorten to the same base, for example 東今泉町 and 東今泉村, the base
                // is marked shared.
                if (!shortened.emplace(base, list).second) shared.insert(base);
            }
            for (auto& [base, list] : shortened) {
                // Bases are added only after the scan, once every clash is known; shared ones are
                // added for neither town.
                if (!shared.contains(base)) spellings.emplace(base, std::move(list));
            }
        }
    }

    // The reading of the place, when no other town of its city reads the same.
    std::u16string Reading(const AddressRow& row) const {
        const auto found = readings.find({row.prefecture, row.city, row.townKana});
        // A row without kana, without an entry, or sharing its kana with another town gives an
        // empty reading, which turns off the Readings form for the case.
        if (row.townKana.empty() || found == readings.end() || found->second.size() != 1)
            return u"";
        std::u16string reading(row.prefectureKana);
        return Hiragana(reading.append(row.cityKana).append(row.townKana));
    }
};

// The label of an office's address, or nothing when the simple rules here cannot settle it.
std::optional<std::pair<std::u16string_view, const AddressRow*>> OfficeLabel(
    const Tables& tables, const AddressRow& office) {
    // Floor rows come first, so an office in a building with codes of its own takes its floor's
    // code before any town code.
    if (const auto found = tables.floors.find({office.prefecture, office.city});
        found != tables.floors.end()) {
        const AddressRow* unknownFloor = nullptr;
        const AddressRow* named = nullptr;
        const long floor = FloorIn(office.street);
        for (const AddressRow* row : found->second) {
            const std::u16string town = AddressKeyText(row->town);
            const std::u16string officeTown = AddressKeyText(office.town);
            // The floor row's town must be the office's town plus more, and that extra part, the
            // building, must occur in the office's street.
            if (!town.starts_with(officeTown) || town.size() == officeTown.size()) continue;
            if (AddressKeyText(office.street).find(town.substr(officeTown.size())) ==
                std::u16string::npos)
                continue;
            if (row->note == u"（地階・階層不明）") unknownFloor = row;
            // The floor is written in full-width digits to match the note: floor 2 gives （２階）.
            std::u16string floorNote = u"（";
            for (char c : std::to_string(floor))
                floorNote += static_cast<char16_t>(u'０' + (c - '0'));
            // Floor 0, meaning none or a basement, never takes a numbered row, only the
            // unknown-floor one.
            if (floor > 0 && row->note == floorNote + u"階）") named = row;
        }
        // A named floor wins over the unknown-floor row of the same building.
        if (named || unknownFloor) {
            const AddressRow* row = named ? named : unknownFloor;
            return std::make_pair(row->code, row);
        }
    }
    // The town is the longest town of the city that starts the office's town and street (the
    // office file puts part of the town into the street at times).
    const size_t phraseLength =
        office.prefecture == u"京都府" ? StreetPhraseLength(office.town) : 0;
    const std::u16string_view phrase = office.town.substr(0, phraseLength);
    std::u16string written(office.town.substr(phraseLength));
    // The street is appended because the office file at times puts part of the town into it.
    written = TownSpelling(written.append(office.street));
    const std::vector<const AddressRow*>* townRows = nullptr;
    if (const auto city = tables.towns.find({office.prefecture, office.city});
        city != tables.towns.end()) {
        // Prefixes are tried from the longest down, so 東今泉町１２３ matches 東今泉町 before 東今泉 when both
        // are spellings.
        for (size_t length = written.size(); length > 0 && !townRows; --length) {
            const auto town = city->second.find(written.substr(0, length));
            if (town != city->second.end()) townRows = &town->second;
        }
    }
    if (!townRows) {
        if (!phrase.empty()) return std::nullopt;  // a town after the phrase these rules miss
        // An address that starts with a number right after the city takes the city's numbered
        // code, unless the city has a range these rules skip.
        if (LeadingNumber(written)) {
            if (tables.numberRanges.contains({office.prefecture, office.city})) return std::nullopt;
            const auto follows = tables.numberCodes.find({office.prefecture, office.city});
            if (follows != tables.numberCodes.end())
                return std::make_pair(follows->second, nullptr);
        }
        // Otherwise the city-wide fallback code is used, with no row, so the case gets no reading.
        const auto city = tables.cityCodes.find({office.prefecture, office.city});
        if (city == tables.cityCodes.end()) return std::nullopt;
        return std::make_pair(city->second, nullptr);
    }
    std::set<std::u16string_view> codes;
    for (const AddressRow* row : *townRows) codes.insert(row->code);
    // When all of the town's rows share one code, that settles it whatever their notes say.
    if (codes.size() == 1) return std::make_pair(*codes.begin(), townRows->front());
    if (!phrase.empty()) {
        // Kyoto: the row whose note lists the office's street phrase.
        const std::u16string listed = AddressKeyText(phrase);
        for (const AddressRow* row : *townRows) {
            // Notes are compared in AddressKeyText's form too, so spelling variants of the phrase
            // still match.
            if (AddressKeyText(row->note).find(listed) != std::u16string::npos)
                return std::make_pair(row->code, row);
        }
        return std::nullopt;
    }
    const long chome = LeadingChome(office.street);
    // Without a leading 丁目 there is no way to choose between the town's several codes.
    if (chome < 0) return std::nullopt;
    const AddressRow* holds = nullptr;
    const AddressRow* other = nullptr;
    for (const AddressRow* row : *townRows) {
        // A （丁目） row holds for any 丁目; holding rows that agree on the code are fine, and ones that
        // disagree give up.
        if (ChomeNoteHolds(row->note, chome) || row->note == u"（丁目）") {
            if (holds && holds->code != row->code) return std::nullopt;
            holds = row;
        } else if (row->note == u"（その他）") {
            other = row;
        } else if (!row->note.ends_with(u"丁目）")) {
            return std::nullopt;  // a note these simple rules do not read
        }
    }
    // A holding row wins, and （その他） only catches a 丁目 that no range names.
    const AddressRow* row = holds ? holds : other;
    if (!row) return std::nullopt;
    return std::make_pair(row->code, row);
}

// Whether an office's street names another office of its town (…税務署内, …（株）内): such an
// address asks for that office's code, so its label is not plain.
bool NamesAnotherOffice(const Tables& tables, const AddressRow& office) {
    // OfficeCases builds tables from the same rows, so the office's own key is always present
    // here.
    const auto found = tables.offices.find({office.prefecture, office.city, office.town});
    const std::u16string street = AddressKeyText(office.street);
    for (const AddressRow* other : found->second) {
        const std::u16string name = AddressKeyText(other->office);
        // Rows sharing the office's code, itself included, and names under 2 characters are not
        // compared.
        if (other->code == office.code || name.size() < 2) continue;
        if (street.find(name) != std::u16string::npos) return true;
        // Without a company form before or after the name.
        for (std::u16string_view form : {u"株式会社", u"(株)", u"(有)", u"有限会社"}) {
            const size_t at = name.find(form);
            if (at == std::u16string::npos) continue;
            std::u16string bare = name;
            bare.erase(at, form.size());
            if (bare.size() >= 2 && street.find(bare) != std::u16string::npos) return true;
        }
    }
    return false;
}

std::u16string KanjiNumeral(long value) {
    static constexpr std::u16string_view digits = u"〇一二三四五六七八九";
    // Zero and values of four or more digits are spelt digit by digit: 2024 gives 二〇二四.
    if (value == 0 || value >= 1000) {
        std::u16string out;
        for (char c : std::to_string(value)) out += digits[c - '0'];
        return out;
    }
    std::u16string out;
    const long hundreds = value / 100, tens = value / 10 % 10, ones = value % 10;
    // Below 1000, positional words are used and a 1 before 百 or 十 is not written: 215 gives 二百十五
    // and 110 gives 百十.
    if (hundreds > 0) out += (hundreds > 1 ? std::u16string(1, digits[hundreds]) : u"") + u"百";
    if (tens > 0) out += (tens > 1 ? std::u16string(1, digits[tens]) : u"") + u"十";
    if (ones > 0) out += digits[ones];
    return out;
}

std::u16string HalfWidth(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
        // Full-width ASCII, the ideographic space and katakana from ァ to ー go one character at a
        // time through NormalizeForMatch; every other character is copied.
        if ((c >= 0xFF01 && c <= 0xFF5E) || c == 0x3000 || (c >= u'ァ' && c <= u'ー'))
            out += NormalizeForMatch(std::u16string_view(&c, 1));
        else
            out += c;
    }
    return out;
}

std::u16string WithKanjiNumerals(std::u16string_view text) {
    std::u16string out;
    for (size_t at = 0; at < text.size();) {
        // Each whole run of digits becomes one numeral, so "１２番" gives 十二番, not 一二番.
        if (const auto number = LeadingNumber(text.substr(at))) {
            out += KanjiNumeral(number->first);
            at += number->second;
        } else {
            out += text[at++];
        }
    }
    return out;
}

// 丁目, 番地, 番, 号 and の between numbers written as hyphens, each case another look-alike.
std::u16string WithHyphens(std::u16string_view text, size_t variant) {
    static constexpr std::u16string_view hyphens = u"ー−‐―─－-";
    static constexpr std::u16string_view units[] = {u"丁目", u"番地", u"番", u"号",
                                                    u"の",   u"－",   u"-"};
    // The variant picks one of 7 look-alikes; WriteAddress passes the lengths of street and town,
    // which spreads the look-alikes across cases.
    const char16_t hyphen = hyphens[variant % hyphens.size()];
    std::u16string out;
    for (size_t at = 0; at < text.size();) {
        bool replaced = false;
        // A unit is replaced only right after a digit already written.
        if (!out.empty() && DigitValue(out.back()) >= 0) {
            // 番地 is listed before 番 so the longer unit is taken whole, and the existing hyphens
            // are listed so they take the chosen look-alike.
            for (std::u16string_view unit : units) {
                if (!text.substr(at).starts_with(unit)) continue;
                const size_t after = at + unit.size();
                // Between digits a unit becomes the hyphen: ２丁目７番３号 gives ２, hyphen, ７, hyphen, ３,
                // with the final 号 dropped.
                if (after < text.size() && DigitValue(text[after]) >= 0) {
                    out += hyphen;
                } else if (unit == u"号") {
                    // A final 号 is left out.
                } else {
                    // Any other unit with no digit after it stays as written, copied character by
                    // character.
                    break;
                }
                at = after;
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[at++];
    }
    return out;
}

// The numbers a street starts with, as digits and hyphens ("２丁目７－２ビル" gives 2-7-2,
// "第１０地割５番地" 10-5), and whether they are all of it.
std::pair<std::u16string, bool> StreetNumbers(std::u16string_view street) {
    std::u16string numbers;
    size_t at = 0;
    for (; at < street.size();) {
        // A 第 before a number is skipped, as in 第１０地割.
        if (street[at] == u'第') ++at;
        const auto number = LeadingNumber(street.substr(at));
        if (!number) break;
        if (!numbers.empty()) numbers += u'-';
        for (char c : std::to_string(number->first)) numbers += static_cast<char16_t>(c);
        at += number->second;
        bool unit = false;
        for (std::u16string_view u :
             {u"丁目", u"地割", u"番地", u"番", u"号", u"の", u"－", u"-"}) {
            if (street.substr(at).starts_with(u)) {
                at += u.size();
                unit = true;
                break;
            }
        }
        // A number without a unit ends the run, so ２丁目７－２ビル gives 2-7-2, and ビル makes the second
        // value false.
        if (!unit) break;
    }
    // An empty street gives no numbers and true.
    return {numbers, at >= street.size()};
}

std::vector<std::u16string> SplitCodes(std::u16string_view text) {
    std::vector<std::u16string> codes;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u' ', start);
        if (end == std::u16string_view::npos) end = text.size();
        // Empty pieces left by repeated spaces are skipped.
        if (end > start) codes.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return codes;
}

}  // namespace

const char* FormName(Form form) {
    switch (form) {
        case Form::AsWritten:
            return "as written";
        case Form::HalfWidth:
            return "half width";
        case Form::KanjiNumerals:
            return "kanji numerals";
        case Form::Hyphens:
            return "hyphens";
        case Form::Spaces:
            return "spaces";
        case Form::NoPrefecture:
            return "no prefecture";
        case Form::Readings:
            return "readings";
    }
    // Reached only for a value outside the enum.
    return "";
}

CaseSet OfficeCases(const std::vector<AddressRow>& rows) {
    const Tables tables(rows);
    CaseSet set;
    for (const AddressRow& office : rows) {
        if (office.kind != AddressRowKind::Office) continue;
        const auto label =
            NamesAnotherOffice(tables, office) ? std::nullopt : OfficeLabel(tables, office);
        if (!label) {
            ++set.officesLeftOut;
            continue;
        }
        AddressCase c;
        c.prefecture = office.prefecture;
        c.city = office.city;
        c.town = office.town;
        c.street = office.street;
        c.code = label->first;
        // A reading carries the numbers but neither building nor street phrase.
        const bool numbersDecide = label->second && (label->second->note.empty() ||
                                                     label->second->note.ends_with(u"丁目）"));
        if (numbersDecide) c.reading = tables.Reading(*label->second);
        // at throws std::out_of_range when no area row names the office's city.
        c.cityInOnePrefecture = tables.cityPrefectures.at(office.city).size() == 1;
        c.source = "office";
        set.cases.push_back(std::move(c));
    }
    return set;
}

std::vector<AddressCase> HandCases(const std::string& path, const std::vector<AddressRow>& rows) {
    // Read in binary so that each line's bytes reach FromUtf8 unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    const Tables tables(rows);
    std::vector<AddressCase> cases;
    std::string line;
    for (size_t lineNumber = 1; std::getline(in, line); ++lineNumber) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::u16string> fields;
        size_t start = 0;
        while (true) {
            const size_t tab = line.find('\t', start);
            // At the last field tab is npos, so substr takes the rest of the line.
            fields.push_back(FromUtf8(line.substr(start, tab - start)));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        if (fields.size() != 6)
            throw std::runtime_error(path + ", line " + std::to_string(lineNumber) +
                                     ": prefecture, city, town, street, expected and what");
        AddressCase c;
        c.prefecture = fields[0];
        c.city = fields[1];
        c.town = fields[2];
        c.street = fields[3];
        // A leading ? marks the expected answer as the space-separated candidates after it.
        if (fields[4].starts_with(u"?")) {
            c.candidates = SplitCodes(std::u16string_view(fields[4]).substr(1));
        } else {
            c.code = fields[4];
            for (const AddressRow& row : rows) {
                // The first area row with this code and town that is not a floor row supplies the
                // reading.
                if (row.code == c.code && row.kind == AddressRowKind::Area && row.town == c.town &&
                    !IsFloorNote(row.note)) {
                    // A reading carries the numbers, not a building or a street phrase.
                    if (StreetNumbers(c.street).second) c.reading = tables.Reading(row);
                    break;
                }
            }
        }
        const auto prefectures = tables.cityPrefectures.find(c.city);
        c.cityInOnePrefecture =
            prefectures == tables.cityPrefectures.end() || prefectures->second.size() == 1;
        c.source = "hand: " + ToUtf8(fields[5]);
        cases.push_back(std::move(c));
    }
    return cases;
}

std::u16string WriteAddress(const AddressCase& c, Form form) {
    const std::u16string place = c.prefecture + c.city + c.town;
    switch (form) {
        case Form::AsWritten:
            return place + c.street;
        case Form::HalfWidth:
            return place + HalfWidth(c.street);
        case Form::KanjiNumerals:
            return place + WithKanjiNumerals(c.street);
        case Form::Hyphens:
            // The variant depends on the case's lengths, so different cases get different hyphens.
            return place + WithHyphens(c.street, c.street.size() + c.town.size());
        case Form::Spaces:
            // An ASCII space and an ideographic space are mixed, the ideographic one between city
            // and town.
            return c.prefecture + u" " + c.city + u"　" + c.town + u" " + c.street;
        case Form::NoPrefecture:
            return c.cityInOnePrefecture ? c.city + c.town + c.street : u"";
        case Form::Readings:
            if (c.reading.empty()) return u"";
            // The kana place followed by the street's leading numbers as ASCII digits and hyphens,
            // for example the reading plus 2-7-2.
            return c.reading + StreetNumbers(c.street).first;
    }
    return u"";
}

}  // namespace kelvora::bench
