#pragma once
// The address index: a UTF-8 text file beside the data file that keeps what the data file's lines
// leave out (Japan Post's split of prefecture, city and town, the town-area notes, the readings
// and the business offices' names and street addresses). `kelvora-cli prepare` writes it; the
// address matcher and the reading search read it. The window and the hand-off never do.
//
// Layout (LF line ends, fields separated by one TAB; no field holds a TAB or a line break):
//   line 1: kAddressIndexMagic TAB "version=2" TAB "date=YYYY-MM-DD" TAB "records=N" TAB
//           "sum=" and the XXH3 64-bit checksum of the rest of the file (from line 2 on), as 16
//           lowercase hex digits
//   line 2: the column names of kAddressIndexColumns, TAB-separated
//   then one row per Japan Post row (split rows joined) in the order of the data file's records:
//   every record of the data file has one row or more (several when rows of Japan Post's files
//   give one identical data-file line), and a row's `record` is the 1-based number of that line.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace kelvora {

inline constexpr std::string_view kAddressIndexMagic = "#kelvora-address-index";
inline constexpr int kAddressIndexVersion = 2;

// A reader refuses a larger index: Japan Post's files give about 20 MB.
inline constexpr std::size_t kMaxAddressIndexBytes = std::size_t{128} << 20;

// The index of "qlKEN_ALL.CSV" is "qlKEN_ALL.index.tsv" in the same folder.
inline constexpr std::string_view kAddressIndexSuffix = ".index.tsv";
inline std::filesystem::path AddressIndexPath(const std::filesystem::path& dataFile) {
    std::filesystem::path index = dataFile;
    index.replace_extension();
    index += std::filesystem::path(kAddressIndexSuffix);
    return index;
}

enum class AddressIndexColumn : std::size_t {
    Record,      // 1-based line number of the record in the data file
    Code,        // seven ASCII digits, as in the data file's line
    Kind,        // "area", "office" or "pobox"
    Prefecture,  // as Japan Post writes it
    City,        // as Japan Post writes it (郡 included)
    Town,  // the town area without its bracketed note; empty for "以下に掲載がない場合",
           // "…の次に番地がくる場合" and "…一円" (the whole municipality)
    Note,  // the town-area note as published, brackets included ("（１～１９丁目）",
           // "（その他）"), or the whole text where the town column is only a note
           // ("以下に掲載がない場合"); empty when there is none
    PrefectureKana,  // readings in full-width katakana; empty where the input has none
    CityKana,
    TownKana,  // the town's reading without the note's reading
    Flags,     // KEN_ALL's four flags (columns 10 to 13) as four digits, e.g. "0010";
               // empty for offices and inputs without them
    Office,    // business office (JIGYOSYO) or PO-box holder's name; empty for areas
    OfficeKana,
    Street,  // JIGYOSYO's 小字・丁目・番地 column
    Count
};

inline constexpr std::array<std::string_view, static_cast<std::size_t>(AddressIndexColumn::Count)>
    kAddressIndexColumns = {"record",      "code",      "kind",  "prefecture",
                            "city",        "town",      "note",  "prefecture_kana",
                            "city_kana",   "town_kana", "flags", "office",
                            "office_kana", "street"};

// The header line, LF included, of an index whose data is of date (YYYY-MM-DD) and has records
// records, and whose lines after the header are body.
std::string AddressIndexHeaderLine(std::string_view date, std::size_t records,
                                   std::string_view body);

struct AddressIndexHeader {
    std::string date;         // as written: YYYY-MM-DD
    std::size_t records = 0;  // the data file's records it describes
};

// The header of the index text, checked: its mark, its version, its fields and the checksum of
// the rest, which is left in body. Throws ServiceError naming sourceName and line 1.
AddressIndexHeader ReadAddressIndexHeader(std::string_view text, const std::string& sourceName,
                                          std::string_view& body);

inline constexpr std::string_view kAddressIndexKindArea = "area";
inline constexpr std::string_view kAddressIndexKindOffice = "office";
inline constexpr std::string_view kAddressIndexKindPoBox = "pobox";

}  // namespace kelvora
