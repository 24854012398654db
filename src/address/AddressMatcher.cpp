#include "address/AddressMatcher.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>

#include "address/AddressKey.h"
#include "address/FormerMunicipalities.h"
#include "address/SpelledNumbers.h"
#include "address/TownNote.h"

namespace kelvora {
namespace {

// The names are looked up in two scripts: as written (kanji) and as read (kana).
enum Script { kWritten = 0, kRead = 1, kScripts = 2 };

using RowList = std::vector<std::uint32_t>;
// Maps by key that a view of an address looks up without a copy.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view key) const {
        return std::hash<std::u16string_view>{}(key);
    }
};
template <typename Value>
using ByKey = std::unordered_map<std::u16string, Value, KeyHash, std::equal_to<>>;
using KeyMap = ByKey<RowList>;

// Prefixes of a town, or of a part of it, that people write or leave out: 大字尼寺,
// 大和町大字尼寺 for 大和町尼寺.
constexpr std::u16string_view kTownPrefixes[] = {u"大字", u"字"};

// The end of a designated city's name before its ward (福岡市南区), and of the ward.
constexpr char16_t kCityEnd = u'市';
constexpr char16_t kWardEnd = u'区';
// The lengths of an old town's name that a town keeps in front of its own (神田三崎町, 千住旭町,
// 山古志虫亀) and that people leave out.
constexpr std::pair<size_t, size_t> kOldTownName = {2, 3};
// The kanji of the units of an address's numbers, which readings carry too.
constexpr std::u16string_view kUnitKanji = u"丁目番地号条";
// The shortest part of a city's name that, written twice, is read once.
constexpr size_t kShortestRepeat = 2;
// The ends of the names of prefectures and cities: a city read without its 市 is not followed by
// one of them (青森県 is no 青森市).
constexpr std::u16string_view kNameEnds = u"都道府県市区町村郡";
// The shortest 字 name left out before a town: one character more is a near miss (字南西馬音内
// is no 西馬音内).
constexpr size_t kShortestAzaName = 2;
// The shortest town name a near miss is looked for.
constexpr size_t kShortestNearName = 3;
constexpr std::u16string_view kHokkaido = u"北海道";
// The unit of Hokkaido's numbered streets (北一条西).
constexpr char16_t kJo = u'条';

// The endings of Kyoto's street phrases (烏丸通高辻下る, 夷川通釜座西入), as keys.
constexpr std::u16string_view kStreetPhraseEnds[] = {u"上ル", u"下ル", u"西入", u"東入"};
constexpr std::u16string_view kStreet = u"通";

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

// Characters that, after an office's name, place the address inside the office: 内 (inside)
// and 店 (a shop of it).
constexpr std::u16string_view kInsideAnOffice = u"内店";

// The suffixes of a prefecture's name that may be left out, written and read.
constexpr std::pair<std::u16string_view, std::u16string_view> kPrefectureSuffixes[] = {
    {u"都", u"ト"},
    {u"府", u"フ"},
    {u"県", u"ケン"},
};

// The text of a city after its district (郡), written and read.
constexpr std::pair<std::u16string_view, std::u16string_view> kDistrict = {u"郡", u"グン"};

// The key of a name without its company forms, in one pass: an address of any length costs
// its length.
std::u16string OfficeKey(std::u16string_view name) {
    const std::u16string key = AddressKeyText(name);
    std::u16string bare;
    bare.reserve(key.size());
    for (size_t at = 0; at < key.size();) {
        const auto form =
            std::find_if(std::begin(kCompanyForms), std::end(kCompanyForms),
                         [&](std::u16string_view f) { return key.compare(at, f.size(), f) == 0; });
        if (form != std::end(kCompanyForms)) {
            at += form->size();
        } else {
            bare += key[at++];
        }
    }
    return bare;
}

// Whether text holds the office's name other than as the start of a building's name (a letter or
// digit may stand between, as in テクノガーデンＤ棟).
bool NamesOffice(std::u16string_view text, std::u16string_view name) {
    for (size_t at = text.find(name); at != std::u16string_view::npos;
         at = text.find(name, at + 1)) {
        std::u16string_view after = text.substr(at + name.size());
        while (!after.empty() && after.front() < 0x80 && std::isalnum(after.front()))
            after.remove_prefix(1);
        if (std::any_of(std::begin(kBuildingWords), std::end(kBuildingWords),
                        [&](std::u16string_view word) { return after.starts_with(word); }))
            continue;
        // A floor, a shop or a place inside it after the name: a tenant's address in the
        // office's building (帝国ホテル本館4階, 鳥取大学医学部内).
        if (ReadFloor(after) >= 0 ||
            after.find_first_of(kInsideAnOffice) != std::u16string_view::npos)
            continue;
        return true;
    }
    return false;
}

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::u16string StripTownPrefix(std::u16string key) {
    for (std::u16string_view prefix : kTownPrefixes) {
        if (key.size() > prefix.size() && key.starts_with(prefix)) return key.substr(prefix.size());
    }
    return key;
}

// A city as the gazetteers know it.
struct City {
    int prefecture = 0;
    std::u16string name;
    std::u16string_view prefectureKey, cityKey;          // of its first place, in the index
    std::vector<std::span<const std::uint32_t>> places;  // the rows of each of its places
    std::array<bool, kScripts> named{};                  // names in the gazetteers yet
};

// What the matcher reads from a city's rows when an address first names it.
struct CityTables {
    RowList wholeRows;   // the municipality's own rows (以下に掲載がない場合, …一円)
    RowList numberRows;  // for a number right after the municipality's name
    std::array<KeyMap, kScripts> towns;  // by reading once an address in kana names the city
    std::array<size_t, kScripts> longestTown{};
    RowList namedRows;  // the rows of its towns by name, which have readings
    bool readingsAdded = false;
    // Towns by names people write for them: without their 町 or 村 (弘明寺 for 弘明寺町), or
    // without the old town's name in front (三崎町 for 神田三崎町); a name two towns would share
    // is in neither.
    KeyMap looseTowns;
    size_t longestLooseTown = 0;
    // Towns whose names Japan Post spells with kana for a kanji (高そね for 高埇, ひ生 for 薭生):
    // the key before and after the kana, and the town's key.
    struct KanaSpelled {
        std::u16string before, after, town;
    };
    std::vector<KanaSpelled> kanaSpelled;
    KeyMap offices;  // by the written town key
    std::unordered_map<std::u16string, std::vector<std::u16string>>
        buildings;  // town → its buildings
};

// The tables that matching fills in as addresses need them, city by city, with the notes and
// office keys of the rows of those cities: a short list of addresses pays for its own cities
// only. The one part of the matcher that a match changes.
struct TableCache {
    explicit TableCache(size_t cityCount) : cities(cityCount) {}
    // By row, for the rows of the cities prepared: a short list of addresses fills in few.
    std::unordered_map<std::uint32_t, TownNote> notes;
    std::unordered_map<std::uint32_t, std::u16string> officeKeys;  // for offices looked at: the
    // name and what follows the numbers of its street address, which may hold it (a building)
    std::unordered_map<std::uint32_t, std::u16string> streetKeys;
    std::vector<std::unique_ptr<CityTables>> cities;
};

// A name a city is found by: its own, or another that people write for it (a designated city's
// ward alone, the designated city without its ward, a former municipality).
struct CityName {
    int city = 0;
    bool own = true;
    char16_t leftOut = 0;       // the 市 or 区 the name leaves out, which then does not follow it
    std::u16string townPrefix;  // a former municipality's name that its towns keep in front
    std::u16string formerName;  // the former municipality, as Japan Post lists it
};

struct Gazetteer {
    ByKey<int> prefectures;
    size_t longestPrefecture = 0;
    ByKey<std::vector<CityName>> cities;
    size_t longestCity = 0;
};

// One way to read the place of an address (not to be mixed up with a name's kana reading): a
// city, and the town found in it.
struct PlaceReading {
    int city = -1;
    bool ownName = true;     // the city read by its own name
    bool looseTown = false;  // the town read by a name of looseTowns
    std::u16string formerName;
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
    std::unique_ptr<TableCache> cache;  // filled city by city as addresses name them (Prepared)
    std::vector<std::u16string> prefectures;
    std::vector<std::array<bool, kScripts>> prefectureNamed;  // names in the gazetteers yet
    std::unordered_map<std::u16string, int> prefectureIds;
    std::vector<City> cities;
    std::unordered_map<std::u16string, int> cityIds;
    std::array<Gazetteer, kScripts> gazetteers;

    void Build();
    AddressMatch Match(std::u16string_view address) const;

private:
    int AddPrefecture(const AddressPlace& place);
    int AddCity(const AddressPlace& place, int prefecture);
    void AddCityName(Script script, const std::u16string& key, CityName name);
    void AddOtherCityNames();
    static void AddTown(CityTables& city, Script script, const std::u16string& key,
                        std::uint32_t row);
    const CityTables& Prepared(int cityId) const;
    const CityTables& Prepared(int cityId, Script script) const;
    std::optional<PlaceReading> FindTown(const std::u16string& text, Script script,
                                         const CityName& name, size_t at) const;
    Decision Decide(const std::u16string& text, const PlaceReading& reading, Script script,
                    std::u16string_view leadingCode) const;
    std::optional<std::uint32_t> FindBuildingFloor(const CityTables& city,
                                                   const PlaceReading& reading,
                                                   std::u16string_view rest) const;
    const std::u16string& KeyedOffice(std::uint32_t row) const;
    std::optional<std::uint32_t> FindOffice(const CityTables& city, const PlaceReading& reading,
                                            std::u16string_view rest,
                                            std::u16string_view leadingCode) const;
    std::vector<std::u16string> Codes(RowList rows) const;
    RowList NearTowns(const std::u16string& text, const PlaceReading& reading, Script script) const;
    void ReadPlaces(const std::u16string& text, Script script, size_t start,
                    std::vector<std::pair<int, size_t>>& prefectureOptions,
                    std::vector<PlaceReading>& readings) const;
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
    std::u16string name;
    name.reserve(row.prefecture.size() + row.city.size());
    name.append(row.prefecture).append(row.city);
    const auto [found, added] = cityIds.try_emplace(name, static_cast<int>(cities.size()));
    const int id = found->second;
    if (added) {
        City& city = cities.emplace_back();
        city.prefecture = prefecture;
        city.name = name;
        city.prefectureKey = row.prefectureKey;
        city.cityKey = row.cityKey;
    }
    const std::array<std::u16string_view, kScripts> keys{row.cityKey, row.cityKanaKey};
    for (int script = 0; script < kScripts; ++script) {
        const std::u16string_view key = keys[script];
        if (key.empty() || cities[id].named[script]) continue;
        cities[id].named[script] = true;
        AddCityName(static_cast<Script>(script), std::u16string(key), {id, true, 0, {}, {}});
        const std::u16string_view district =
            script == kWritten ? kDistrict.first : kDistrict.second;
        const size_t at = key.find(district);
        if (keys[kWritten].find(kDistrict.first) != std::u16string::npos &&
            at != std::u16string::npos && at + district.size() < key.size()) {
            AddCityName(static_cast<Script>(script),
                        std::u16string(key.substr(at + district.size())), {id, true, 0, {}, {}});
        }
    }
    return id;
}

void AddressMatcher::Tables::AddCityName(Script script, const std::u16string& key, CityName name) {
    Gazetteer& gazetteer = gazetteers[script];
    gazetteer.cities[key].push_back(std::move(name));
    gazetteer.longestCity = std::max(gazetteer.longestCity, key.size());
}

// The names people write for a city other than its own: a designated city's ward alone (名東区),
// the city without its ward (福岡市, the town then decides the ward) or without its 市 (横浜中区),
// and the former municipalities, whose towns keep their names under the new city or ward
// (清水市旭町) or keep the old name in front (幡豆郡一色町開正 for 西尾市一色町開正).
void AddressMatcher::Tables::AddOtherCityNames() {
    std::unordered_map<std::u16string, std::vector<int>> byName;  // prefecture and city keys
    const size_t count = cities.size();
    for (size_t id = 0; id < count; ++id) {
        const City& city = cities[id];
        const std::u16string prefecture(city.prefectureKey);
        const std::u16string key(city.cityKey);
        byName[prefecture + key].push_back(static_cast<int>(id));
        if (key.empty()) continue;  // a damaged index's row without its city has no other names
        // A city or Tokyo's ward without its 市 or 区 (富士宮三園平, 世田谷奥沢).
        const bool plainCity = key.back() == kCityEnd && key.find(kCityEnd) + 1 == key.size();
        const bool tokyoWard = key.back() == kWardEnd && key.find(kCityEnd) == std::u16string::npos;
        if (key.size() >= 3 && (plainCity || tokyoWard) &&
            key.find(kDistrict.first) == std::u16string::npos)
            AddCityName(kWritten, key.substr(0, key.size() - 1),
                        {static_cast<int>(id), false, key.back(), {}, {}});
        const size_t cityEnd = key.find(kCityEnd);
        if (cityEnd == std::u16string::npos || cityEnd + 2 >= key.size() ||
            key.back() != kWardEnd || key.find(kDistrict.first) != std::u16string::npos)
            continue;
        AddCityName(kWritten, key.substr(cityEnd + 1), {static_cast<int>(id), false, 0, {}, {}});
        AddCityName(kWritten, key.substr(0, cityEnd + 1), {static_cast<int>(id), false, 0, {}, {}});
        // And without the designated city's 市 (横浜中区).
        AddCityName(kWritten, key.substr(0, cityEnd) + key.substr(cityEnd + 1),
                    {static_cast<int>(id), false, 0, {}, {}});
        byName[prefecture + key.substr(0, cityEnd + 1)].push_back(static_cast<int>(id));
    }
    // The former municipalities' rows name few prefectures, and mostly the cities they became
    // several times, one after another.
    std::u16string_view prefectureName, currentName;
    std::u16string prefecture, current;
    for (const FormerMunicipality& former : FormerMunicipalities()) {
        if (former.prefecture != prefectureName) {
            prefectureName = former.prefecture;
            prefecture = AddressKeyText(prefectureName);
            currentName = {};
        }
        if (former.current != currentName) {
            currentName = former.current;
            current = prefecture + AddressKeyText(currentName);
        }
        const auto found = byName.find(current);
        if (found == byName.end()) continue;
        const std::u16string key = AddressKeyText(former.former);
        const size_t district = key.find(kDistrict.first);
        // Without its 郡, and a former ward without its city (浜松市中区 as 中区).
        std::u16string bare = district == std::u16string::npos ? key : key.substr(district + 1);
        const size_t cityEnd = key.find(kCityEnd);
        if (key.back() == kWardEnd && cityEnd != std::u16string::npos && cityEnd + 2 < key.size())
            bare = key.substr(cityEnd + 1);
        for (int id : found->second) {
            CityName name{id, false, 0, bare, std::u16string(former.former)};
            AddCityName(kWritten, key, name);
            if (bare != key) AddCityName(kWritten, bare, name);
        }
    }
}

void AddressMatcher::Tables::AddTown(CityTables& city, Script script, const std::u16string& key,
                                     std::uint32_t row) {
    if (key.empty()) return;
    RowList& list = city.towns[script][key];
    if (list.empty() || list.back() != row) list.push_back(row);
    city.longestTown[script] = std::max(city.longestTown[script], key.size());
}

void AddressMatcher::Tables::Build() {
    const std::vector<AddressPlace> places = rows.Places();
    cities.reserve(places.size());
    // A city goes by a few names: a table of that size is not rehashed while it fills.
    for (Gazetteer& gazetteer : gazetteers) gazetteer.cities.reserve(places.size() * 2);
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
    AddOtherCityNames();
}

namespace {

// A postal code written in front of an address, 〒 or not: seven digits, or an old code of
// three or five (〒330, 〒064-01); and where the address begins after it.
struct WrittenCode {
    std::u16string digits;  // empty when there is none
    size_t end = 0;
};

WrittenCode ReadWrittenCode(const std::u16string& text) {
    const size_t start = text.starts_with(u"〒") ? 1 : 0;
    size_t at = start;
    std::u16string digits;
    while (at < text.size() && digits.size() < 7 &&
           (IsAsciiDigit(text[at]) || (text[at] == u'-' && digits.size() == 3))) {
        if (text[at] != u'-') digits += text[at];
        ++at;
    }
    const bool codeLength = digits.size() == 7 || digits.size() == 5 || digits.size() == 3;
    if (codeLength && (at == text.size() || !IsAsciiDigit(text[at]))) return {digits, at};
    return {{}, start};
}

// The one of codes that a code written in front fits (an old code is the first digits of its new
// ones), if exactly one does.
std::optional<std::u16string> FittingCode(const std::vector<std::u16string>& codes,
                                          std::u16string_view written) {
    if (written.empty()) return std::nullopt;
    std::optional<std::u16string> fitting;
    for (const std::u16string& code : codes) {
        if (!code.starts_with(written)) continue;
        if (fitting) return std::nullopt;
        fitting = code;
    }
    return fitting;
}

// The readings of a place that decide the answer, and how far they read.
struct BestReadings {
    std::vector<const PlaceReading*> best;  // one per city and town
    bool anyTown = false;
    size_t furthest = 0;
};

BestReadings ChooseReadings(const std::vector<PlaceReading>& readings) {
    // The readings that found a town, and of those the ones that read furthest; else the cities
    // that read furthest.
    const auto reach = [](const PlaceReading& r) { return r.townRows ? r.townEnd : r.cityEnd; };
    const bool anyTown = std::any_of(readings.begin(), readings.end(),
                                     [](const PlaceReading& r) { return r.townRows != nullptr; });
    size_t furthest = 0;
    for (const PlaceReading& r : readings) {
        if ((r.townRows != nullptr) == anyTown) furthest = std::max(furthest, reach(r));
    }
    // At the same reach, a city read by its own name and a town by its full name before one
    // read by another name.
    const auto looseness = [](const PlaceReading& r) { return !r.ownName + r.looseTown; };
    int least = 2;
    for (const PlaceReading& r : readings) {
        if ((r.townRows != nullptr) == anyTown && reach(r) == furthest)
            least = std::min(least, looseness(r));
    }
    std::vector<const PlaceReading*> best;
    for (const PlaceReading& r : readings) {
        if ((r.townRows != nullptr) != anyTown || reach(r) != furthest) continue;
        if (looseness(r) != least) continue;
        if (std::none_of(best.begin(), best.end(), [&](const PlaceReading* b) {
                return b->city == r.city && b->townKey == r.townKey;
            }))
            best.push_back(&r);
    }
    return {std::move(best), anyTown, furthest};
}

bool IsHiragana(char16_t c) { return c >= u'\u3041' && c <= u'\u3096'; }

// The kana that Japan Post writes for a kanji outside its character set is one or two hiragana
// between kanji; の and が are names' own.
constexpr size_t kLongestKanaForKanji = 2;

std::optional<CityTables::KanaSpelled> KanaSpelledTown(std::u16string_view town,
                                                       const std::u16string& townKey) {
    const auto first = std::find_if(town.begin(), town.end(), IsHiragana);
    if (first == town.end()) return std::nullopt;
    const auto last = std::find_if_not(first, town.end(), IsHiragana);
    const std::u16string_view kana(first, last);
    if (kana.size() > kLongestKanaForKanji || kana.find_first_of(u"のが") != kana.npos ||
        std::find_if(last, town.end(), IsHiragana) != town.end() ||
        std::none_of(town.begin(), town.end(), IsKanji))
        return std::nullopt;
    return CityTables::KanaSpelled{
        StripTownPrefix(AddressKeyText(std::u16string_view(town.begin(), first))),
        AddressKeyText(std::u16string_view(last, town.end())), townKey};
}

}  // namespace

// A city's towns, offices and buildings are read from its rows when an address first names it:
// a short list of addresses pays for its own cities only.
const CityTables& AddressMatcher::Tables::Prepared(int cityId) const {
    std::unique_ptr<CityTables>& slot = cache->cities[cityId];
    if (slot) return *slot;
    slot = std::make_unique<CityTables>();
    CityTables& city = *slot;
    auto& notes = cache->notes;
    // A city of several places (offices carry no readings) reads its rows in file order.
    RowList cityRows;
    for (const std::span<const std::uint32_t> place : cities[cityId].places)
        cityRows.insert(cityRows.end(), place.begin(), place.end());
    std::sort(cityRows.begin(), cityRows.end());
    for (const std::uint32_t i : cityRows) {
        const AddressRow& row = rows[i];
        if (row.kind == AddressRowKind::PoBox) continue;  // a box is no address
        const std::u16string townKey = StripTownPrefix(AddressKeyText(row.town));
        if (row.kind == AddressRowKind::Office) {
            city.offices[townKey].push_back(i);
            continue;
        }
        const std::u16string noteKey = AddressKeyText(row.note);
        notes[i] = ParseTownNote(noteKey);
        if (row.town.empty()) {
            // "大島町の次に番地がくる場合" names a town, "いの町の次に…" the municipality itself.
            auto follows = ParseNumberFollowsNote(noteKey);
            if (!follows) {
                city.wholeRows.push_back(i);
                continue;
            }
            notes[i] = std::move(follows->numbers);
            if (AddressKeyText(row.city).ends_with(follows->name)) {
                city.numberRows.push_back(i);
            } else {
                AddTown(city, kWritten, StripTownPrefix(follows->name), i);
            }
            continue;
        }
        AddTown(city, kWritten, townKey, i);
        city.namedRows.push_back(i);
        if (auto spelled = KanaSpelledTown(row.town, townKey);
            spelled && (city.kanaSpelled.empty() || city.kanaSpelled.back().town != townKey))
            city.kanaSpelled.push_back(std::move(*spelled));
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
    // A town whose name ends in 町 or 村 is written without it as often as not, and a town
    // named after an old town in front of its own name without that old name.
    KeyMap loose;
    std::set<std::u16string> shared;
    const auto addLoose = [&](std::u16string name, const RowList& list) {
        if (name.size() < 2 || city.towns[kWritten].contains(name)) return;
        if (!loose.emplace(std::move(name), list).second) shared.insert(name);
    };
    for (const auto& [key, list] : city.towns[kWritten]) {
        if (notes[list.front()].kind == NoteKind::Floor) continue;
        // Without any 町 or 村 but a first character: 弘明寺 for 弘明寺町, 河芸東千里 for
        // 河芸町東千里.
        for (size_t at = 1; at < key.size(); ++at) {
            if (key[at] == u'町' || key[at] == u'村')
                addLoose(key.substr(0, at) + key.substr(at + 1), list);
        }
        for (size_t front = kOldTownName.first; front <= kOldTownName.second; ++front) {
            if (key.size() >= front + 2 &&
                !(IsAsciiDigit(key[front - 1]) && IsAsciiDigit(key[front])))
                addLoose(key.substr(front), list);
        }
    }
    for (auto& [name, list] : loose) {
        if (shared.contains(name)) continue;
        city.longestLooseTown = std::max(city.longestLooseTown, name.size());
        city.looseTowns.emplace(name, std::move(list));
    }
    return city;
}

// The city's tables with its towns by reading where the address is read in kana: most addresses
// are written in kanji, and their cities need no readings.
const CityTables& AddressMatcher::Tables::Prepared(int cityId, Script script) const {
    Prepared(cityId);
    CityTables& city = *cache->cities[cityId];
    if (script != kRead || city.readingsAdded) return city;
    city.readingsAdded = true;
    for (const std::uint32_t row : city.namedRows) {
        // Read as an address in kana is: a town named after its 丁目 (イッチョウメ) as 1丁目.
        AddressKey reading = MakeAddressKey(rows[row].townKana);
        ReadSpelledChome(reading);
        AddTown(city, kRead, reading.text, row);
    }
    return city;
}

namespace {

// A text to look a town up in, and for each of its characters the address key's character it
// stands for; the characters of a prefix put in front stand for the first one.
struct Probe {
    std::u16string text;
    std::vector<size_t> origin;
};

// Whether c names a direction of Hokkaido's 条 and 丁目 (北1条西2丁目).
bool IsDirection(char16_t c) { return c == u'北' || c == u'南' || c == u'東' || c == u'西'; }

// The probe of text from from, after prefix. Loosely, it also leaves out the prefixes of a town's
// parts (大和町大字尼寺) and puts in the 条 that Hokkaido's addresses leave out (北1西2 for
// 北1条西2).
Probe MakeProbe(std::u16string_view prefix, const std::u16string& text, size_t from, size_t limit,
                bool loose, bool hokkaido) {
    Probe probe;
    probe.text = prefix;
    probe.origin.assign(prefix.size(), from);
    for (size_t at = from; at < text.size() && probe.text.size() < limit;) {
        if (loose) {
            const auto dropped = std::find_if(
                std::begin(kTownPrefixes), std::end(kTownPrefixes),
                [&](std::u16string_view p) { return text.compare(at, p.size(), p) == 0; });
            if (dropped != std::end(kTownPrefixes)) {
                at += dropped->size();
                continue;
            }
        }
        // Hokkaido's 条 written as the first of hyphenated numbers (月寒東3-11 for 月寒東3条11).
        if (loose && hokkaido && text[at] == u'-' && !probe.text.empty() &&
            IsAsciiDigit(probe.text.back())) {
            size_t start = probe.text.size() - 1;
            while (start > 0 && IsAsciiDigit(probe.text[start - 1])) --start;
            if (start > 0 && IsKanji(probe.text[start - 1])) {
                probe.text += kJo;
                probe.origin.push_back(at++);
                continue;
            }
        }
        probe.text += text[at];
        probe.origin.push_back(at++);
        if (loose && IsAsciiDigit(probe.text.back()) && at < text.size() && IsDirection(text[at])) {
            size_t start = probe.text.size() - 1;
            while (start > 0 && IsAsciiDigit(probe.text[start - 1])) --start;
            if (start > 0 && IsDirection(probe.text[start - 1])) {
                probe.text += kJo;
                probe.origin.push_back(at - 1);
            }
        }
    }
    return probe;
}

// Whether MakeProbe would read text loosely any differently.
bool ReadsLoosely(const std::u16string& text, size_t from, bool hokkaido) {
    if (text.find(u'字', from) != std::u16string::npos) return true;
    if (hokkaido && text.find(u'-', from) != std::u16string::npos) return true;
    for (size_t at = from + 1; at + 1 < text.size(); ++at) {
        if (IsAsciiDigit(text[at]) && IsDirection(text[at + 1]) && IsDirection(text[at - 1]))
            return true;
    }
    return false;
}

}  // namespace

std::optional<PlaceReading> AddressMatcher::Tables::FindTown(const std::u16string& text,
                                                             Script script, const CityName& name,
                                                             size_t at) const {
    const CityTables& city = Prepared(name.city, script);
    // No probe needs more than the longest name of a town, which bounds the cost of an address.
    const size_t longest =
        std::max(city.longestTown[script], script == kWritten ? city.longestLooseTown : 0);
    const auto readingOf = [&](const std::u16string& townKey, const RowList& townRows,
                               size_t townEnd, bool looseTown) {
        PlaceReading reading;
        reading.looseTown = looseTown;
        reading.city = name.city;
        reading.ownName = name.own;
        reading.formerName = name.formerName;
        reading.cityEnd = at;
        reading.townRows = &townRows;
        reading.townKey = townKey;
        reading.townEnd = townEnd;
        return reading;
    };
    // The longest town at the start of a probe, which must reach past its prefix.
    const auto longestIn = [&](const Probe& probe, size_t prefix) -> std::optional<PlaceReading> {
        for (size_t length = std::min(longest, probe.text.size()); length > prefix; --length) {
            const std::u16string_view key = std::u16string_view(probe.text).substr(0, length);
            auto found = city.towns[script].find(key);
            const bool looseTown = found == city.towns[script].end();
            if (looseTown && script == kWritten) found = city.looseTowns.find(key);
            // A town read by a loose name is followed by its numbers, not by more of a name.
            const size_t after = probe.origin[length - 1] + 1;
            if (looseTown && after < text.size() && IsKanji(text[after])) continue;
            if (found != city.towns[script].end() && found != city.looseTowns.end())
                return readingOf(found->first, found->second, probe.origin[length - 1] + 1,
                                 looseTown);
        }
        return std::nullopt;
    };
    const auto longestAt = [&](size_t from) {
        return longestIn(MakeProbe({}, text, from, longest, false, false), 0);
    };
    std::vector<size_t> starts{at};
    for (std::u16string_view prefix : kTownPrefixes) {
        if (std::u16string_view(text).substr(at).starts_with(prefix))
            starts.push_back(at + prefix.size());
    }
    // The town as written, then read loosely, then under the former municipality's name; the
    // one that reads furthest.
    const bool hokkaido = prefectures[cities[name.city].prefecture] == kHokkaido;
    const bool loosely = ReadsLoosely(text, at, hokkaido);
    std::optional<PlaceReading> direct;
    std::vector<std::u16string_view> prefixes{{}};
    if (!name.townPrefix.empty()) prefixes.push_back(name.townPrefix);
    for (std::u16string_view prefix : prefixes) {
        for (size_t from : starts) {
            for (const bool loose : {false, true}) {
                if (loose && !loosely) continue;
                auto found = longestIn(
                    MakeProbe(prefix, text, from, prefix.size() + longest, loose, hokkaido),
                    prefix.size());
                if (found && (!direct || found->townEnd > direct->townEnd))
                    direct = std::move(found);
            }
        }
    }
    if (!direct && script == kWritten) {
        // Ways of writing a town that no probe reads, each followed by the town's numbers.
        const auto numbersFollow = [&](size_t end) {
            return end < text.size() && IsAsciiDigit(text[end]);
        };
        // A 字 name before the town or inside its name (筑西市字上八町甲, 二里町大里字中町乙);
        // not a 大字's, whose name is the place (大字三和清水町 is no 清水町).
        for (size_t mark = text.find(u'字', at); !direct && mark != std::u16string::npos;
             mark = text.find(u'字', mark + 1)) {
            if (mark > at && text[mark - 1] == u'大') continue;
            for (size_t resume = mark + 1 + kShortestAzaName; !direct && resume < text.size();
                 ++resume) {
                Probe probe = MakeProbe({}, text, at, mark - at, false, false);
                const Probe after = MakeProbe({}, text, resume, longest, false, false);
                probe.text += after.text;
                probe.origin.insert(probe.origin.end(), after.origin.begin(), after.origin.end());
                auto found = longestIn(probe, mark - at);
                if (found && !found->looseTown && numbersFollow(found->townEnd))
                    direct = std::move(found);
            }
        }
        // A town named by its number written as a number alone (鴻之台1-15 for 鴻之台1番町).
        const size_t numbers =
            std::find_if(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), IsAsciiDigit) -
            text.begin();
        const size_t numberEnd =
            std::find_if_not(text.begin() + static_cast<std::ptrdiff_t>(numbers), text.end(),
                             IsAsciiDigit) -
            text.begin();
        if (!direct && numbers > at && numbers < text.size()) {
            const auto found = city.towns[kWritten].find(text.substr(at, numberEnd - at) + u"番町");
            if (found != city.towns[kWritten].end())
                direct = readingOf(found->first, found->second, numberEnd, false);
        }
        // Kanji where Japan Post spells the name with kana (高埇 for 高そね).
        for (const CityTables::KanaSpelled& spelled : city.kanaSpelled) {
            const size_t kanji = at + spelled.before.size();
            if (direct || kanji >= text.size() || !IsKanji(text[kanji]) ||
                text.compare(at, spelled.before.size(), spelled.before) != 0 ||
                text.compare(kanji + 1, spelled.after.size(), spelled.after) != 0 ||
                !numbersFollow(kanji + 1 + spelled.after.size()))
                continue;
            const auto found = city.towns[kWritten].find(spelled.town);
            direct =
                readingOf(found->first, found->second, kanji + 1 + spelled.after.size(), false);
        }
    }
    // Kyoto: a street phrase may come before the town; a town that starts it (烏丸 of
    // 烏丸通塩小路下る) is a street's name, and so is a town read by a loose name before a
    // phrase (寺町 of 寺町三条下ル, not 元本能寺町). Not for a city read by another name, whose
    // phrase could be another ward's (京都市上京区…上る4丁目 is no 4丁目 of 中京区).
    if (!name.own) return direct;
    size_t phraseEnd = std::u16string::npos;
    for (std::u16string_view end : kStreetPhraseEnds) {
        const size_t found = text.find(end, at);
        if (found != std::u16string::npos) phraseEnd = std::min(phraseEnd, found + end.size());
    }
    const bool streetOfPhrase = direct && direct->looseTown && phraseEnd != std::u16string::npos;
    if (direct && !streetOfPhrase &&
        !std::u16string_view(text).substr(direct->townEnd).starts_with(kStreet))
        return direct;
    const auto endAt = [&](size_t from) -> size_t {
        for (std::u16string_view end : kStreetPhraseEnds) {
            if (text.compare(from, end.size(), end) == 0) return end.size();
        }
        return 0;
    };
    std::optional<PlaceReading> reading;
    if (phraseEnd != std::u16string::npos) {
        // Phrases follow one another (千本下立売東入ル上ル), and a block may follow a phrase
        // (七条下る二丁目).
        while (true) {
            if (const size_t more = endAt(phraseEnd)) {
                phraseEnd += more;
                continue;
            }
            const AddressNumbers block =
                ReadAddressNumbers(std::u16string_view(text).substr(phraseEnd), true);
            if (block.begin == 0 && block.count == 1 && block.chomeWritten) {
                phraseEnd += block.end;
                continue;
            }
            break;
        }
        reading = longestAt(phraseEnd);
    } else if (text.find(kStreet, at) != std::u16string::npos) {
        // A street and a crossing street without a direction (高辻通堀川富永町): the town that
        // ends where the numbers begin.
        for (size_t from = at + 1; from < text.size() && !IsAsciiDigit(text[from]); ++from) {
            auto found = longestAt(from);
            if (found && (found->townEnd == text.size() || !IsKanji(text[found->townEnd]))) {
                reading = std::move(found);
                phraseEnd = from;
                break;
            }
        }
    }
    if (!reading) return direct;
    reading->phraseBegin = at;
    reading->phraseEnd = phraseEnd;
    return reading;
}

std::optional<std::uint32_t> AddressMatcher::Tables::FindBuildingFloor(
    const CityTables& city, const PlaceReading& reading, std::u16string_view rest) const {
    auto& notes = cache->notes;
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

// An office's key, and its street's, made when an address first looks in its town: most
// offices of a city are never looked at.
const std::u16string& AddressMatcher::Tables::KeyedOffice(std::uint32_t row) const {
    const auto [found, added] = cache->officeKeys.try_emplace(row);
    if (added) {
        const AddressRow office = rows[row];
        found->second = OfficeKey(office.office);
        const std::u16string street = OfficeKey(office.street);
        cache->streetKeys[row] = street.substr(ReadAddressNumbers(street, false).end);
    }
    return found->second;
}

std::optional<std::uint32_t> AddressMatcher::Tables::FindOffice(
    const CityTables& city, const PlaceReading& reading, std::u16string_view rest,
    std::u16string_view leadingCode) const {
    auto& officeKeys = cache->officeKeys;
    auto& streetKeys = cache->streetKeys;
    const auto found = city.offices.find(reading.townKey);
    if (found == city.offices.end()) return std::nullopt;
    // A name of one character names no office.
    RowList offices;
    for (std::uint32_t row : found->second) {
        if (KeyedOffice(row).size() >= 2) offices.push_back(row);
    }
    for (std::uint32_t row : offices) {
        if (rows[row].code == leadingCode) return row;
    }
    const std::u16string restKey = OfficeKey(rest);
    const std::u16string_view afterNumbers =
        std::u16string_view(restKey).substr(ReadAddressNumbers(restKey, false).end);
    std::optional<std::uint32_t> named;
    for (std::uint32_t row : offices) {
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

Decision AddressMatcher::Tables::Decide(const std::u16string& text, const PlaceReading& reading,
                                        Script script, std::u16string_view leadingCode) const {
    auto& notes = cache->notes;
    const CityTables& city = Prepared(reading.city);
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
    const bool oaza = std::u16string_view(text).substr(reading.cityEnd).starts_with(kOaza);
    const std::u16string context =
        std::u16string(oaza ? kOaza : u"") +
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
    // A row whose note the address fits is more to the point than a row of the town without a
    // note (新田町吉池 is 新田町（吉池）, not the rest of 新田町).
    if (std::any_of(yes.begin(), yes.end(),
                    [&](std::uint32_t row) { return notes[row].kind != NoteKind::None; }))
        std::erase_if(yes, [&](std::uint32_t row) { return notes[row].kind == NoteKind::None; });
    // Of parts the address names, the longest name (田尻野, not 田尻).
    size_t named = 0;
    for (std::uint32_t row : yes) named = std::max(named, NamedLength(notes[row], context));
    if (named > 0)
        std::erase_if(yes, [&](std::uint32_t row) {
            const size_t length = NamedLength(notes[row], context);
            return length > 0 && length < named;
        });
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

namespace {

// Whether c is part of a name, not a number or a mark.
bool IsNameCharacter(char16_t c) { return c >= 0x3000; }

// Whether written, the text after a city, starts with name but for one character of a name put
// in or written in its place (六本本 for 六本木, 博多駅全 for 博多駅前), or left out inside it,
// and then goes on with no more of a name.
bool OneCharacterAway(std::u16string_view written, std::u16string_view name) {
    const auto endsThere = [&](size_t end) {
        return end >= written.size() || !IsNameCharacter(written[end]);
    };
    const auto sameFrom = [&](size_t inWritten, size_t inName) {
        const size_t rest = name.size() - inName;
        return written.size() >= inWritten + rest &&
               written.substr(inWritten, rest) == name.substr(inName) &&
               endsThere(inWritten + rest);
    };
    for (size_t at = 0; at < name.size(); ++at) {
        if (at < written.size() && written[at] == name[at]) continue;
        if (at >= written.size() || !IsNameCharacter(written[at])) {
            return false;  // the name cut short: another place, perhaps one Japan Post lists not
        }
        return sameFrom(at + 1, at + 1) || sameFrom(at + 1, at) ||
               (at > 0 && at + 1 < name.size() && sameFrom(at, at + 1));
    }
    return false;
}

}  // namespace

// The rows of the towns of the reading's city that the text after the city misses by one
// character; the longest such names only, and none for a name of fewer than three characters,
// where one character is too much of it.
RowList AddressMatcher::Tables::NearTowns(const std::u16string& text, const PlaceReading& reading,
                                          Script script) const {
    auto& notes = cache->notes;
    const CityTables& city = Prepared(reading.city, script);
    std::u16string_view written = std::u16string_view(text).substr(reading.cityEnd);
    for (std::u16string_view prefix : kTownPrefixes) {
        if (written.starts_with(prefix)) written.remove_prefix(prefix.size());
    }
    if (written.empty()) return {};
    RowList near;
    size_t longest = kShortestNearName;
    for (const auto& [name, list] : city.towns[script]) {
        if (name.size() < longest || notes[list.front()].kind == NoteKind::Floor) continue;
        if (!OneCharacterAway(written, name)) continue;
        if (name.size() > longest) near.clear();
        longest = name.size();
        near.insert(near.end(), list.begin(), list.end());
    }
    std::sort(near.begin(), near.end());
    return near;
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

// The readings of the place that starts at start: the prefectures it may start with (-1 for
// none), and for each the cities and their towns.
void AddressMatcher::Tables::ReadPlaces(const std::u16string& text, Script script, size_t start,
                                        std::vector<std::pair<int, size_t>>& prefectureOptions,
                                        std::vector<PlaceReading>& readings) const {
    const Gazetteer& gazetteer = gazetteers[script];
    prefectureOptions.assign(1, {-1, start});
    readings.clear();
    for (size_t length = 1; length <= gazetteer.longestPrefecture && start + length <= text.size();
         ++length) {
        const auto found =
            gazetteer.prefectures.find(std::u16string_view(text).substr(start, length));
        if (found == gazetteer.prefectures.end()) continue;
        // A name written twice (大阪府大阪府) is read once.
        const size_t end = start + length;
        const bool twice = text.compare(end, length, text, start, length) == 0;
        prefectureOptions.emplace_back(found->second, twice ? end + length : end);
    }

    for (const auto& [prefecture, at] : prefectureOptions) {
        for (size_t length = 1; length <= gazetteer.longestCity && at + length <= text.size();
             ++length) {
            const auto found = gazetteer.cities.find(std::u16string_view(text).substr(at, length));
            if (found == gazetteer.cities.end()) continue;
            // A name written twice, whole or its ward (金沢区金沢区), may be read once: the
            // reading that reaches further decides.
            std::vector<size_t> ends{at + length};
            for (size_t repeat = length; repeat >= kShortestRepeat; --repeat) {
                if (text.compare(at + length, repeat, text, at + length - repeat, repeat) == 0) {
                    ends.push_back(at + length + repeat);
                    break;
                }
            }
            for (const size_t end : ends) {
                for (const CityName& name : found->second) {
                    if (prefecture >= 0 && cities[name.city].prefecture != prefecture) continue;
                    if (name.leftOut != 0 && end < text.size() &&
                        (text[end] == name.leftOut ||
                         kNameEnds.find(text[end]) != std::u16string_view::npos))
                        continue;
                    if (auto reading = FindTown(text, script, name, end)) {
                        readings.push_back(std::move(*reading));
                    } else {
                        PlaceReading cityOnly;
                        cityOnly.city = name.city;
                        cityOnly.ownName = name.own;
                        cityOnly.formerName = name.formerName;
                        cityOnly.cityEnd = end;
                        readings.push_back(std::move(cityOnly));
                    }
                }
            }
        }
    }
    // The city left out after the prefecture (愛媛県東石井): a town of one of its cities.
    if (readings.empty() && prefectureOptions.size() > 1) {
        const auto& [prefecture, end] = prefectureOptions.back();
        for (int id = 0; id < static_cast<int>(cities.size()); ++id) {
            if (cities[id].prefecture != prefecture) continue;
            if (auto reading = FindTown(text, script, {id, false, 0, {}, {}}, end))
                readings.push_back(std::move(*reading));
        }
    }
}

AddressMatch AddressMatcher::Tables::Match(std::u16string_view address) const {
    AddressKey key = MakeAddressKey(address);
    const std::u16string& text = key.text;
    AddressMatch match;
    const auto restFrom = [&](size_t at) {
        if (at >= text.size()) return std::u16string();
        std::u16string rest(address.substr(key.origin[at]));
        const size_t first = rest.find_first_not_of(u" \t\u3000");
        return first == std::u16string::npos ? std::u16string() : rest.substr(first);
    };

    const auto [writtenCode, codeEnd] = ReadWrittenCode(text);
    size_t start = codeEnd;
    // Only a full code names an office.
    const std::u16string_view leadingCode =
        writtenCode.size() == 7 ? std::u16string_view(writtenCode) : std::u16string_view();

    // Kana with kanji units and numbers (なさはら2丁目1-2) is a reading.
    const bool written = std::any_of(
        text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
        [](char16_t c) { return IsKanji(c) && kUnitKanji.find(c) == std::u16string_view::npos; });
    const Script script = written ? kWritten : kRead;
    if (script == kRead) ReadSpelledChome(key);

    std::vector<std::pair<int, size_t>> prefectureOptions;
    std::vector<PlaceReading> readings;
    ReadPlaces(text, script, start, prefectureOptions, readings);
    // A name before the address (株式会社〇〇 東京都中央区銀座…): the first place after it that
    // names a prefecture or a town.
    if (readings.empty() && prefectureOptions.size() == 1) {
        std::vector<std::pair<int, size_t>> options;
        std::vector<PlaceReading> found;
        for (size_t from = start + 1; from < text.size(); ++from) {
            ReadPlaces(text, script, from, options, found);
            if (options.size() > 1 ||
                std::any_of(found.begin(), found.end(),
                            [](const PlaceReading& r) { return r.townRows != nullptr; })) {
                prefectureOptions = std::move(options);
                readings = std::move(found);
                start = from;
                break;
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

    const BestReadings chosenReadings = ChooseReadings(readings);
    const bool anyTown = chosenReadings.anyTown;
    const size_t furthest = chosenReadings.furthest;
    const std::vector<const PlaceReading*>& best = chosenReadings.best;

    RowList chosen;
    bool decided = true;
    bool nearMiss = false;
    for (const PlaceReading* reading : best) {
        Decision decision;
        if (reading->townRows) {
            decision = Decide(text, *reading, script, leadingCode);
        } else {
            const CityTables& city = Prepared(reading->city);
            const bool numberFollows = reading->cityEnd < text.size() &&
                                       text[reading->cityEnd] >= u'0' &&
                                       text[reading->cityEnd] <= u'9';
            if (numberFollows && !city.numberRows.empty()) {
                // The municipality's own number rows, decided by their notes as a town's are.
                PlaceReading numbered = *reading;
                numbered.townRows = &city.numberRows;
                numbered.townEnd = reading->cityEnd;
                decision = Decide(text, numbered, script, leadingCode);
            } else if (RowList near = NearTowns(text, *reading, script); !near.empty()) {
                // A town one character away: a typo, not a town Japan Post does not list.
                nearMiss = true;
                decision.rows = std::move(near);
            } else {
                decision.rows = city.wholeRows;
                decision.decided = Codes(decision.rows).size() == 1;
            }
        }
        decided = decided && decision.decided && !nearMiss;
        chosen.insert(chosen.end(), decision.rows.begin(), decision.rows.end());
    }
    std::vector<std::u16string> codes = Codes(chosen);
    // A code written in front picks one of the candidates the address leaves; it never
    // overrides the address, nor a near miss's text.
    bool pickedByCode = false;
    if (!(decided && codes.size() == 1) && !nearMiss) {
        if (auto fitting = FittingCode(codes, writtenCode)) {
            pickedByCode = true;
            std::erase_if(chosen, [&](std::uint32_t row) { return rows[row].code != *fitting; });
            codes.assign(1, std::move(*fitting));
            decided = true;
        }
    }
    const PlaceReading& first = *best.front();
    const AddressRow& sample = rows[chosen.empty() ? 0 : chosen.front()];
    match.level = anyTown ? MatchLevel::Town : (nearMiss ? MatchLevel::Near : MatchLevel::City);
    // The place of the code picked, which may be one of several cities read (府中市).
    match.place = pickedByCode ? std::u16string(sample.prefecture) + std::u16string(sample.city)
                               : cities[first.city].name;
    if (anyTown && (best.size() == 1 || pickedByCode) && !chosen.empty())
        match.place += sample.town;
    match.rest = restFrom(furthest);
    if (best.size() == 1) match.formerName = first.formerName;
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
    tables_->cache = std::make_unique<TableCache>(tables_->cities.size());
}
namespace {
bool tablesLeftToProcessEnd = false;
}  // namespace

void AddressMatcher::LeaveTablesToProcessEnd() { tablesLeftToProcessEnd = true; }

AddressMatcher::~AddressMatcher() {
    if (!tablesLeftToProcessEnd || tables_ == nullptr) return;
    const AddressIndex index = std::move(tables_->rows);
    // Held from static storage, so that a leak checker finds them reachable.
    static auto* const left = new std::vector<std::unique_ptr<Tables>>;
    left->push_back(std::move(tables_));
}
AddressMatcher::AddressMatcher(AddressMatcher&&) noexcept = default;
AddressMatcher& AddressMatcher::operator=(AddressMatcher&&) noexcept = default;

AddressMatch AddressMatcher::Match(std::u16string_view address) const {
    return tables_->Match(address);
}

const AddressIndex& AddressMatcher::Index() const { return tables_->rows; }

}  // namespace kelvora
