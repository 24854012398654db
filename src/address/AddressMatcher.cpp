#include "address/AddressMatcher.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

#include "address/AddressKey.h"
#include "address/TownNote.h"

namespace kelvora {
namespace {

// The names are looked up in two scripts: as written (kanji) and as read (kana).
enum Script { kWritten = 0, kRead = 1, kScripts = 2 };

using RowList = std::vector<std::uint32_t>;
using KeyMap = std::unordered_map<std::u16string, RowList>;

// Prefixes of a town that people write or leave out.
constexpr std::u16string_view kTownPrefixes[] = {u"大字", u"字"};

// The endings of Kyoto's street phrases (烏丸通高辻下る, 夷川通釜座西入), as keys.
constexpr std::u16string_view kStreetPhraseEnds[] = {u"上ル", u"下ル", u"西入", u"東入"};
constexpr std::u16string_view kStreet = u"通";

// The note of a municipality's row for addresses whose number follows a name directly:
// "大島町の次に番地がくる場合" (the name a town's) or "いの町の次に番地がくる場合" (the
// municipality's own).
constexpr std::u16string_view kNumberFollowsNote = u"ノ次ニ番地ケクル場合";

// Company forms that an office's name may carry or not, as keys.
constexpr std::u16string_view kCompanyForms[] = {
    u"株式会社",     u"有限会社",     u"合同会社",
    u"合資会社",     u"合名会社",     u"(株)",
    u"(有)",         u"(同)",         u"一般社団法人",
    u"一般財団法人", u"公益社団法人", u"公益財団法人",
    u"社会福祉法人", u"医療法人社団", u"医療法人財団",
    u"医療法人",     u"学校法人",     u"独立行政法人",
    u"国立大学法人", u"宗教法人",     u"特定非営利活動法人",
    u"(医)",         u"(社)",         u"(財)",
    u"(学)",
};

// Words that end a building's name: an office's name followed by one names the building, not
// the office (豊洲ＩＨＩビル).
constexpr std::u16string_view kBuildingWords[] = {
    u"ビル", u"タワー", u"棟", u"館", u"センター", u"プラザ", u"ハウス", u"庁舎", u"会館"};

// The suffixes of a prefecture's name that may be left out, written and read.
constexpr std::pair<std::u16string_view, std::u16string_view> kPrefectureSuffixes[] = {
    {u"都", u"ト"},
    {u"府", u"フ"},
    {u"県", u"ケン"},
};

// The text of a city after its district (郡), written and read.
constexpr std::pair<std::u16string_view, std::u16string_view> kDistrict = {u"郡", u"グン"};

std::u16string OfficeKey(std::u16string_view name) {
    std::u16string key = AddressKeyText(name);
    for (std::u16string_view form : kCompanyForms) {
        for (size_t at; (at = key.find(form)) != std::u16string::npos;) key.erase(at, form.size());
    }
    return key;
}

// Whether text holds the office's name other than as the start of a building's name (a letter or
// digit may stand between, as in テクノガーデンＤ棟).
bool NamesOffice(std::u16string_view text, std::u16string_view name) {
    for (size_t at = text.find(name); at != std::u16string_view::npos;
         at = text.find(name, at + 1)) {
        std::u16string_view after = text.substr(at + name.size());
        while (!after.empty() && after.front() < 0x80 && std::isalnum(after.front()))
            after.remove_prefix(1);
        if (std::none_of(std::begin(kBuildingWords), std::end(kBuildingWords),
                         [&](std::u16string_view word) { return after.starts_with(word); }))
            return true;
    }
    return false;
}

std::u16string StripTownPrefix(std::u16string key) {
    for (std::u16string_view prefix : kTownPrefixes) {
        if (key.size() > prefix.size() && key.starts_with(prefix)) return key.substr(prefix.size());
    }
    return key;
}

struct City {
    int prefecture = 0;
    std::u16string name;
    std::vector<std::span<const std::uint32_t>> places;  // the rows of each of its places
    bool prepared = false;                               // the tables below are filled
    std::array<bool, kScripts> named{};                  // names in the gazetteers yet
    RowList wholeRows;   // the municipality's own rows (以下に掲載がない場合, …一円)
    RowList numberRows;  // for a number right after the municipality's name
    std::array<KeyMap, kScripts> towns;
    std::array<size_t, kScripts> longestTown{};
    KeyMap offices;  // by the written town key
    std::unordered_map<std::u16string, std::vector<std::u16string>>
        buildings;  // town → its buildings
};

struct Gazetteer {
    std::unordered_map<std::u16string, int> prefectures;
    size_t longestPrefecture = 0;
    std::unordered_map<std::u16string, std::vector<int>> cities;
    size_t longestCity = 0;
};

// One reading of an address: a city, and the town found in it.
struct Reading {
    int city = -1;
    size_t cityEnd = 0;
    const RowList* townRows = nullptr;
    std::u16string townKey;
    size_t townEnd = 0;
    size_t phraseBegin = 0, phraseEnd = 0;  // a Kyoto street phrase before the town
};

struct Decision {
    RowList rows;  // one code's rows, or the candidates'
    bool decided = false;
};

}  // namespace

std::string_view MatchLevelName(MatchLevel level) {
    switch (level) {
        case MatchLevel::Town:
            return "town";
        case MatchLevel::City:
            return "city";
        case MatchLevel::Prefecture:
            return "prefecture";
        case MatchLevel::Near:
            return "near";
        case MatchLevel::None:
            break;
    }
    return "none";
}

struct AddressMatcher::Tables {
    AddressIndex rows;
    // Filled city by city as addresses name them (Prepared), by row.
    mutable std::unordered_map<std::uint32_t, TownNote> notes;
    std::vector<std::u16string> prefectures;
    std::vector<std::array<bool, kScripts>> prefectureNamed;  // names in the gazetteers yet
    std::unordered_map<std::u16string, int> prefectureIds;
    mutable std::vector<City> cities;
    std::unordered_map<std::u16string, int> cityIds;
    std::array<Gazetteer, kScripts> gazetteers;
    // For offices, by row: the name and what follows the numbers of its street address, which
    // may hold the name (a building).
    mutable std::unordered_map<std::uint32_t, std::u16string> officeKeys;
    mutable std::unordered_map<std::uint32_t, std::u16string> streetKeys;

    void Build();
    AddressMatch Match(std::u16string_view address) const;

private:
    int AddPrefecture(const AddressPlace& place);
    int AddCity(const AddressPlace& place, int prefecture);
    void AddTown(City& city, Script script, const std::u16string& key, std::uint32_t row) const;
    const City& Prepared(int cityId) const;
    std::optional<Reading> FindTown(const std::u16string& text, Script script, int cityId,
                                    size_t at) const;
    Decision Decide(const std::u16string& text, const Reading& reading, Script script,
                    std::u16string_view leadingCode) const;
    std::optional<std::uint32_t> FindBuildingFloor(const City& city, const Reading& reading,
                                                   std::u16string_view rest) const;
    std::optional<std::uint32_t> FindOffice(const City& city, const Reading& reading,
                                            std::u16string_view rest,
                                            std::u16string_view leadingCode) const;
    std::vector<std::u16string> Codes(RowList rows) const;
};

int AddressMatcher::Tables::AddPrefecture(const AddressPlace& row) {
    const std::u16string key(row.prefectureKey);
    const auto [found, added] =
        prefectureIds.try_emplace(key, static_cast<int>(prefectures.size()));
    const int id = found->second;
    if (added) {
        prefectures.emplace_back(row.prefecture);
        prefectureNamed.emplace_back();
    }
    // Offices carry no readings: the names are taken from the first row that has them.
    const std::array<std::u16string, kScripts> names{key, std::u16string(row.prefectureKanaKey)};
    for (int script = 0; script < kScripts; ++script) {
        const std::u16string& name = names[script];
        if (name.empty() || prefectureNamed[id][script]) continue;
        prefectureNamed[id][script] = true;
        Gazetteer& gazetteer = gazetteers[script];
        gazetteer.prefectures.emplace(name, id);
        for (const auto& suffix : kPrefectureSuffixes) {
            const std::u16string_view end = script == kWritten ? suffix.first : suffix.second;
            if (key.ends_with(suffix.first) && name.ends_with(end))
                gazetteer.prefectures.emplace(name.substr(0, name.size() - end.size()), id);
        }
        gazetteer.longestPrefecture = std::max(gazetteer.longestPrefecture, name.size());
    }
    return id;
}

int AddressMatcher::Tables::AddCity(const AddressPlace& row, int prefecture) {
    const std::u16string name = std::u16string(row.prefecture) + std::u16string(row.city);
    const auto [found, added] = cityIds.try_emplace(name, static_cast<int>(cities.size()));
    const int id = found->second;
    if (added) {
        City& city = cities.emplace_back();
        city.prefecture = prefecture;
        city.name = name;
    }
    const std::array<std::u16string_view, kScripts> keys{row.cityKey, row.cityKanaKey};
    for (int script = 0; script < kScripts; ++script) {
        const std::u16string_view key = keys[script];
        if (key.empty() || cities[id].named[script]) continue;
        cities[id].named[script] = true;
        Gazetteer& gazetteer = gazetteers[script];
        gazetteer.cities[std::u16string(key)].push_back(id);
        gazetteer.longestCity = std::max(gazetteer.longestCity, key.size());
        const std::u16string_view district =
            script == kWritten ? kDistrict.first : kDistrict.second;
        const size_t at = key.find(district);
        if (keys[kWritten].find(kDistrict.first) != std::u16string::npos &&
            at != std::u16string::npos && at + district.size() < key.size()) {
            gazetteer.cities[std::u16string(key.substr(at + district.size()))].push_back(id);
        }
    }
    return id;
}

void AddressMatcher::Tables::AddTown(City& city, Script script, const std::u16string& key,
                                     std::uint32_t row) const {
    if (key.empty()) return;
    RowList& list = city.towns[script][key];
    if (list.empty() || list.back() != row) list.push_back(row);
    city.longestTown[script] = std::max(city.longestTown[script], key.size());
}

void AddressMatcher::Tables::Build() {
    const std::vector<AddressPlace> places = rows.Places();
    cities.reserve(places.size());
    int prefecture = -1;
    for (size_t i = 0; i < places.size(); ++i) {
        const AddressPlace& place = places[i];
        // Places come in the order of their first rows, so mostly a prefecture's one after
        // another; the same prefecture again adds nothing unless it brings another reading.
        if (i == 0 || place.prefecture != places[i - 1].prefecture ||
            !(place.prefectureKana.empty() || place.prefectureKana == places[i - 1].prefectureKana))
            prefecture = AddPrefecture(place);
        cities[AddCity(place, prefecture)].places.push_back(place.rows);
    }
}

// A city's towns, offices and buildings are read from its rows when an address first names it:
// a short list of addresses pays for its own cities only.
const City& AddressMatcher::Tables::Prepared(int cityId) const {
    City& city = cities[cityId];
    if (city.prepared) return city;
    city.prepared = true;
    // A city of several places (offices carry no readings) reads its rows in file order.
    RowList cityRows;
    for (const std::span<const std::uint32_t> place : city.places)
        cityRows.insert(cityRows.end(), place.begin(), place.end());
    std::sort(cityRows.begin(), cityRows.end());
    for (const std::uint32_t i : cityRows) {
        const AddressRow& row = rows[i];
        const std::u16string townKey = StripTownPrefix(AddressKeyText(row.town));
        if (row.kind == AddressRowKind::PoBox) continue;  // a box is no address
        if (row.kind == AddressRowKind::Office) {
            officeKeys[i] = OfficeKey(row.office);
            const std::u16string street = OfficeKey(row.street);
            streetKeys[i] = street.substr(ReadAddressNumbers(street, false).end);
            if (officeKeys[i].size() >= 2) city.offices[townKey].push_back(i);
            continue;
        }
        const std::u16string noteKey = AddressKeyText(row.note);
        notes[i] = ParseTownNote(noteKey);
        if (row.town.empty()) {
            const size_t follows = noteKey.find(kNumberFollowsNote);
            if (follows == std::u16string::npos ||
                follows + kNumberFollowsNote.size() != noteKey.size()) {
                city.wholeRows.push_back(i);
                continue;
            }
            const std::u16string name = noteKey.substr(0, follows);
            if (AddressKeyText(row.city).ends_with(name)) {
                city.numberRows.push_back(i);
            } else {
                AddTown(city, kWritten, StripTownPrefix(name), i);
            }
            continue;
        }
        AddTown(city, kWritten, townKey, i);
        AddTown(city, kRead, AddressKeyText(row.townKana), i);
    }
    // A building with codes per floor lies in a town of the same city whose name starts its own.
    for (const auto& [key, list] : city.towns[kWritten]) {
        if (notes[list.front()].kind != NoteKind::Floor) continue;
        for (size_t length = key.size() - 1; length > 0; --length) {
            const std::u16string base = key.substr(0, length);
            const auto found = city.towns[kWritten].find(base);
            if (found != city.towns[kWritten].end() &&
                notes[found->second.front()].kind != NoteKind::Floor) {
                city.buildings[base].push_back(key);
                break;
            }
        }
    }
    return city;
}

std::optional<Reading> AddressMatcher::Tables::FindTown(const std::u16string& text, Script script,
                                                        int cityId, size_t at) const {
    const City& city = Prepared(cityId);
    const auto longestAt = [&](size_t from) -> std::optional<Reading> {
        for (size_t length = std::min(city.longestTown[script], text.size() - from); length > 0;
             --length) {
            const auto found = city.towns[script].find(text.substr(from, length));
            if (found != city.towns[script].end()) {
                Reading reading;
                reading.city = cityId;
                reading.cityEnd = at;
                reading.townRows = &found->second;
                reading.townKey = found->first;
                reading.townEnd = from + length;
                return reading;
            }
        }
        return std::nullopt;
    };
    std::vector<size_t> starts{at};
    for (std::u16string_view prefix : kTownPrefixes) {
        if (std::u16string_view(text).substr(at).starts_with(prefix))
            starts.push_back(at + prefix.size());
    }
    std::optional<Reading> direct;
    for (size_t from : starts) {
        if ((direct = longestAt(from))) break;
    }
    // Kyoto: a street phrase may come before the town; a town that starts it (烏丸 of
    // 烏丸通塩小路下る) is a street's name.
    if (direct && !std::u16string_view(text).substr(direct->townEnd).starts_with(kStreet))
        return direct;
    size_t phraseEnd = std::u16string::npos;
    for (std::u16string_view end : kStreetPhraseEnds) {
        const size_t found = text.find(end, at);
        if (found != std::u16string::npos) phraseEnd = std::min(phraseEnd, found + end.size());
    }
    if (phraseEnd == std::u16string::npos) return direct;
    auto reading = longestAt(phraseEnd);
    if (!reading) return direct;
    reading->phraseBegin = at;
    reading->phraseEnd = phraseEnd;
    return reading;
}

std::optional<std::uint32_t> AddressMatcher::Tables::FindBuildingFloor(
    const City& city, const Reading& reading, std::u16string_view rest) const {
    std::vector<std::pair<const RowList*, std::u16string_view>> buildings;  // rows, after name
    if (notes[reading.townRows->front()].kind == NoteKind::Floor) {
        buildings.emplace_back(reading.townRows, rest);
    } else if (const auto found = city.buildings.find(reading.townKey);
               found != city.buildings.end()) {
        for (const std::u16string& building : found->second) {
            const std::u16string_view name =
                std::u16string_view(building).substr(reading.townKey.size());
            const size_t at = rest.find(name);
            if (at != std::u16string_view::npos)
                buildings.emplace_back(&city.towns[kWritten].at(building),
                                       rest.substr(at + name.size()));
        }
    }
    if (buildings.size() != 1) return std::nullopt;
    const int floor = std::max(ReadFloor(buildings.front().second), 0);
    std::optional<std::uint32_t> unknownFloor;
    for (std::uint32_t row : *buildings.front().first) {
        if (notes[row].kind != NoteKind::Floor) continue;
        if (notes[row].floor == floor) return row;
        if (notes[row].floor == 0) unknownFloor = row;
    }
    return unknownFloor;
}

std::optional<std::uint32_t> AddressMatcher::Tables::FindOffice(
    const City& city, const Reading& reading, std::u16string_view rest,
    std::u16string_view leadingCode) const {
    const auto found = city.offices.find(reading.townKey);
    if (found == city.offices.end()) return std::nullopt;
    for (std::uint32_t row : found->second) {
        if (rows[row].code == leadingCode) return row;
    }
    const std::u16string restKey = OfficeKey(rest);
    const std::u16string_view afterNumbers =
        std::u16string_view(restKey).substr(ReadAddressNumbers(restKey, false).end);
    std::optional<std::uint32_t> named;
    for (std::uint32_t row : found->second) {
        // The name after the office's own building, which may hold the name.
        const std::u16string_view after = afterNumbers.starts_with(streetKeys[row])
                                              ? afterNumbers.substr(streetKeys[row].size())
                                              : afterNumbers;

        if (!NamesOffice(after, officeKeys[row])) continue;
        // The longest name that the address holds; two offices of one name decide nothing.
        if (named && officeKeys[*named].size() == officeKeys[row].size() &&
            rows[*named].code != rows[row].code)
            return std::nullopt;
        if (!named || officeKeys[row].size() > officeKeys[*named].size()) named = row;
    }
    return named;
}

Decision AddressMatcher::Tables::Decide(const std::u16string& text, const Reading& reading,
                                        Script script, std::u16string_view leadingCode) const {
    const City& city = cities[reading.city];
    const std::u16string_view rest = std::u16string_view(text).substr(reading.townEnd);
    if (script == kWritten) {
        if (auto office = FindOffice(city, reading, rest, leadingCode)) return {{*office}, true};
        if (auto floor = FindBuildingFloor(city, reading, rest)) return {{*floor}, true};
    }
    const RowList& rows = *reading.townRows;
    bool chomeFirst = false;
    for (std::uint32_t row : rows) {
        const TownNote& note = notes[row];
        chomeFirst = chomeFirst || note.kind == NoteKind::WithChome;
        for (const auto& item : note.items) chomeFirst = chomeFirst || item.front().level == 0;
    }
    const AddressNumbers numbers = ReadAddressNumbers(rest, chomeFirst);
    const std::u16string context =
        text.substr(reading.phraseBegin, reading.phraseEnd - reading.phraseBegin) +
        std::u16string(rest);
    RowList yes, maybe, other;
    for (std::uint32_t row : rows) {
        const TownNote& note = notes[row];
        if (note.kind == NoteKind::Other) other.push_back(row);
        switch (NoteFits(note, numbers, context)) {
            case Fit::Yes:
                yes.push_back(row);
                break;
            case Fit::Maybe:
                maybe.push_back(row);
                break;
            case Fit::No:
                break;
        }
    }
    RowList chosen = yes;
    chosen.insert(chosen.end(), maybe.begin(), maybe.end());
    if (yes.empty() && !maybe.empty()) chosen.insert(chosen.end(), other.begin(), other.end());
    if (chosen.empty()) chosen = other;
    if (chosen.empty()) {
        for (std::uint32_t row : rows) {
            if (notes[row].kind != NoteKind::Floor) chosen.push_back(row);
        }
    }
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    return {chosen, Codes(chosen).size() == 1};
}

std::vector<std::u16string> AddressMatcher::Tables::Codes(RowList list) const {
    std::sort(list.begin(), list.end(),
              [&](std::uint32_t a, std::uint32_t b) { return rows[a].record < rows[b].record; });
    std::vector<std::u16string> codes;
    for (std::uint32_t row : list) {
        if (std::find(codes.begin(), codes.end(), rows[row].code) == codes.end())
            codes.emplace_back(rows[row].code);
    }
    return codes;
}

AddressMatch AddressMatcher::Tables::Match(std::u16string_view address) const {
    const AddressKey key = MakeAddressKey(address);
    const std::u16string& text = key.text;
    AddressMatch match;
    const auto restFrom = [&](size_t at) {
        if (at >= text.size()) return std::u16string();
        std::u16string rest(address.substr(key.origin[at]));
        const size_t first = rest.find_first_not_of(u" \t\u3000");
        return first == std::u16string::npos ? std::u16string() : rest.substr(first);
    };

    // A leading 〒 and postal code.
    size_t start = 0;
    std::u16string leadingCode;
    if (text.starts_with(u"〒")) start = 1;
    {
        size_t at = start;
        std::u16string digits;
        while (
            at < text.size() && digits.size() < 7 &&
            ((text[at] >= u'0' && text[at] <= u'9') || (text[at] == u'-' && digits.size() == 3))) {
            if (text[at] != u'-') digits += text[at];
            ++at;
        }
        if (digits.size() == 7 && (at == text.size() || text[at] < u'0' || text[at] > u'9')) {
            leadingCode = digits;
            start = at;
        }
    }

    const bool written = std::any_of(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
                                     [](char16_t c) { return IsKanji(c); });
    const Script script = written ? kWritten : kRead;
    const Gazetteer& gazetteer = gazetteers[script];

    std::vector<std::pair<int, size_t>> prefectureOptions{{-1, start}};
    for (size_t length = 1; length <= gazetteer.longestPrefecture && start + length <= text.size();
         ++length) {
        const auto found = gazetteer.prefectures.find(text.substr(start, length));
        if (found != gazetteer.prefectures.end())
            prefectureOptions.emplace_back(found->second, start + length);
    }

    std::vector<Reading> readings;
    for (const auto& [prefecture, at] : prefectureOptions) {
        for (size_t length = 1; length <= gazetteer.longestCity && at + length <= text.size();
             ++length) {
            const auto found = gazetteer.cities.find(text.substr(at, length));
            if (found == gazetteer.cities.end()) continue;
            for (int cityId : found->second) {
                if (prefecture >= 0 && cities[cityId].prefecture != prefecture) continue;
                if (auto reading = FindTown(text, script, cityId, at + length)) {
                    readings.push_back(*reading);
                } else {
                    Reading cityOnly;
                    cityOnly.city = cityId;
                    cityOnly.cityEnd = at + length;
                    readings.push_back(cityOnly);
                }
            }
        }
    }

    if (readings.empty()) {
        if (prefectureOptions.size() > 1) {
            const auto& [prefecture, end] = prefectureOptions.back();
            match.level = MatchLevel::Prefecture;
            match.place = prefectures[prefecture];
            match.rest = restFrom(end);
        } else {
            match.rest = restFrom(start);
        }
        return match;
    }

    // The readings that found a town, and of those the ones that read furthest; else the cities
    // that read furthest.
    const auto reach = [](const Reading& r) { return r.townRows ? r.townEnd : r.cityEnd; };
    const bool anyTown = std::any_of(readings.begin(), readings.end(),
                                     [](const Reading& r) { return r.townRows != nullptr; });
    size_t furthest = 0;
    for (const Reading& r : readings) {
        if ((r.townRows != nullptr) == anyTown) furthest = std::max(furthest, reach(r));
    }
    std::vector<const Reading*> best;
    for (const Reading& r : readings) {
        if ((r.townRows != nullptr) != anyTown || reach(r) != furthest) continue;
        if (std::none_of(best.begin(), best.end(), [&](const Reading* b) {
                return b->city == r.city && b->townKey == r.townKey;
            }))
            best.push_back(&r);
    }

    RowList chosen;
    bool decided = true;
    for (const Reading* reading : best) {
        Decision decision;
        if (reading->townRows) {
            decision = Decide(text, *reading, script, leadingCode);
        } else {
            const City& city = Prepared(reading->city);
            const bool numberFollows = reading->cityEnd < text.size() &&
                                       text[reading->cityEnd] >= u'0' &&
                                       text[reading->cityEnd] <= u'9';
            decision.rows =
                numberFollows && !city.numberRows.empty() ? city.numberRows : city.wholeRows;
            decision.decided = Codes(decision.rows).size() == 1;
        }
        decided = decided && decision.decided;
        chosen.insert(chosen.end(), decision.rows.begin(), decision.rows.end());
    }
    const Reading& first = *best.front();
    const AddressRow& sample = rows[chosen.empty() ? 0 : chosen.front()];
    match.level = anyTown ? MatchLevel::Town : MatchLevel::City;
    match.place = cities[first.city].name;
    if (anyTown && best.size() == 1 && !chosen.empty()) match.place += sample.town;
    match.rest = restFrom(furthest);
    const std::vector<std::u16string> codes = Codes(chosen);
    if (decided && codes.size() == 1) {
        match.code = codes.front();
        match.record = sample.record;
        for (std::uint32_t row : chosen) {
            if (rows[row].kind != AddressRowKind::Area) match.record = rows[row].record;
        }
    } else {
        match.candidates = codes;
        for (const std::u16string& code : codes) {
            std::int64_t first = -1;
            for (std::uint32_t row : chosen) {
                if (rows[row].code == code && (first < 0 || rows[row].record < first))
                    first = rows[row].record;
            }
            match.candidateRecords.push_back(first);
        }
    }
    return match;
}

AddressMatcher::AddressMatcher(AddressIndex index) : tables_(std::make_unique<Tables>()) {
    tables_->rows = std::move(index);
    tables_->Build();
}
AddressMatcher::~AddressMatcher() = default;
AddressMatcher::AddressMatcher(AddressMatcher&&) noexcept = default;
AddressMatcher& AddressMatcher::operator=(AddressMatcher&&) noexcept = default;

AddressMatch AddressMatcher::Match(std::u16string_view address) const {
    return tables_->Match(address);
}

const AddressIndex& AddressMatcher::Index() const { return tables_->rows; }

}  // namespace kelvora
