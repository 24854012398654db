// AddressMatcher::Match on any UTF-16 text, against a small index with notes of every kind: it
// never fails, a code is seven digits and comes alone, a near miss gives candidates and no code,
// each candidate names its record, and the rest is the end of the input.
#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "address/AddressMatcher.h"
#include "postal/AddressIndexFormat.h"

using namespace kelvora;

namespace {

// record, code, kind, prefecture, city, town, note, readings, flags, office, office's reading,
// street: as prepare writes them, after the header (made with their checksum below).
constexpr const char* kRows =
    "record\tcode\tkind\tprefecture\tcity\ttown\tnote\tprefecture_kana\tcity_kana\ttown_kana\t"
    "flags\toffice\toffice_kana\tstreet\n"
    "1\t0600000\tarea\t北海道\t札幌市中央区\t\t以下に掲載がない場合\tホッカイドウ\t"
    "サッポロシチュウオウク\t\t0000\t\t\t\n"
    "2\t0600001\tarea\t北海道\t札幌市中央区\t北一条西\t（１～１９丁目）\tホッカイドウ\t"
    "サッポロシチュウオウク\tキタ１ジョウニシ\t0000\t\t\t\n"
    "3\t0282402\tarea\t岩手県\t宮古市\t川井\t（第９地割〜第１１地割）\tイワテケン\tミヤコシ\tカワイ"
    "\t"
    "0000\t\t\t\n"
    "4\t0282499\tarea\t岩手県\t宮古市\t川井\t（その他）\tイワテケン\tミヤコシ\tカワイ\t0000\t\t\t\n"
    "5\t1000005\tarea\t東京都\t千代田区\t丸の内\t（次のビルを除く）\tトウキョウト\tチヨダク\t"
    "マルノウチ\t0000\t\t\t\n"
    "6\t1006301\tarea\t東京都\t千代田区\t丸の内ＪＰタワー\t（１階）\tトウキョウト\tチヨダク\t"
    "マルノウチＪＰタワー\t0000\t\t\t\n"
    "7\t1006390\tarea\t東京都\t千代田区\t丸の内ＪＰタワー\t（地階・階層不明）\tトウキョウト\t"
    "チヨダク\tマルノウチＪＰタワー\t0000\t\t\t\n"
    "8\t1008798\toffice\t東京都\t千代田区\t丸の内\t\t\t\t\t\t日本郵便　株式会社\t\t２丁目７－２\n"
    "9\t6040094\tarea\t京都府\t京都市中京区\t亀屋町\t（釜座通竹屋町下る、夷川通釜座西入）\t"
    "キョウトフ\tキョウトシナカギョウク\tカメヤチョウ\t0000\t\t\t\n"
    "10\t7660002\tarea\t香川県\t仲多度郡琴平町\t\t琴平町の次に１～４２６番地がくる場合（川東）\t"
    "カガワケン\tナカタドグンコトヒラチョウ\t\t0000\t\t\t\n"
    "11\t0200066\tarea\t岩手県\t盛岡市\t上田\t（１〜４丁目、北山）\tイワテケン\tモリオカシ\tウエダ"
    "\t"
    "0000\t\t\t\n"
    "12\t4500002\tarea\t愛知県\t名古屋市中村区\t名駅\t（１−１−８、１−３−４）\tアイチケン\t"
    "ナゴヤシナカムラク\tメイエキ\t0000\t\t\t\n"
    "13\t4240822\tarea\t静岡県\t静岡市清水区\t旭町\t\tシズオカケン\tシズオカシシミズク\t"
    "アサヒチョウ\t0000\t\t\t\n"
    "14\t4440421\tarea\t愛知県\t西尾市\t一色町開正\t\tアイチケン\tニシオシ\t"
    "イッシキチョウカイショウ\t0000\t\t\t\n";

const AddressMatcher& Matcher() {
    static const AddressMatcher matcher(ParseAddressIndex(
        AddressIndexHeaderLine("2026-05-26", 14, kRows) + kRows, "fuzz.index.tsv"));
    return matcher;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::u16string address = fuzz::Utf16FromBytes(data, size);
    const AddressMatch match = Matcher().Match(address);
    fuzz::Require(
        match.code.empty() || (match.code.size() == 7 &&
                               std::all_of(match.code.begin(), match.code.end(),
                                           [](char16_t c) { return c >= u'0' && c <= u'9'; })),
        "a code is seven digits");
    fuzz::Require(match.code.empty() || match.candidates.empty(), "a code comes alone");
    fuzz::Require(
        match.level != MatchLevel::Near || (match.code.empty() && !match.candidates.empty()),
        "a near miss gives candidates and no code");
    fuzz::Require(match.candidateRecords.size() == match.candidates.size(),
                  "each candidate names its record");
    fuzz::Require(address.ends_with(match.rest), "the rest ends the input");
    return 0;
}
