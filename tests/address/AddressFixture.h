/*
 * Holds a fixed set of 46 address rows and writes them in two forms: FixtureIndexText renders them
 * as the address index, and FixtureDataText renders them as the data file's record lines. Both
 * walk FixtureRows in the same order. Record numbers run from 1 to 46 in table order, so index row
 * n describes the nth data line. The rows cover a range of cases: one town split across several
 * codes, the same city name in two prefectures, an office entry with no readings, entries with an
 * empty town and only a note, and codes that are not in ascending order.
 */
#pragma once
// A small address index and the data file's records it describes, written as the preparation
// tool writes them.
#include <initializer_list>
#include <string>
#include <vector>

#include "desktop/AnsiCodec.h"
#include "postal/AddressIndexFormat.h"
#include "postal/RecordStore.h"

namespace kelvora::test {

// record, code, kind, prefecture, city, town, note, their readings, office, street.
struct FixtureRow {
    // Matches the row's position in FixtureRows, counting from 1, and so its line number in
    // FixtureDataText.
    int record;
    // Office and street are filled only for the row of kind "office"; that row leaves its three
    // readings empty, and every other row leaves office and street empty.
    std::u16string code, kind, prefecture, city, town, note, prefectureKana, cityKana, townKana,
        office, street;
};

// The table is built once, on the first call, as a function-local static; the returned reference
// stays valid for the rest of the program.
inline const std::vector<FixtureRow>& FixtureRows() {
    static const std::vector<FixtureRow> rows{
        {1, u"0600000", u"area", u"北海道", u"札幌市中央区", u"", u"以下に掲載がない場合",
         u"ホッカイドウ", u"サッポロシチュウオウク", u"", u"", u""},
        {2, u"0600001", u"area", u"北海道", u"札幌市中央区", u"北一条西", u"（１～１９丁目）",
         u"ホッカイドウ", u"サッポロシチュウオウク", u"キタ１ジョウニシ", u"", u""},
        {3, u"0640821", u"area", u"北海道", u"札幌市中央区", u"北一条西", u"（２０～２８丁目）",
         u"ホッカイドウ", u"サッポロシチュウオウク", u"キタ１ジョウニシ", u"", u""},
        {4, u"0282402", u"area", u"岩手県", u"宮古市", u"川井", u"（第９地割〜第１１地割）",
         u"イワテケン", u"ミヤコシ", u"カワイ", u"", u""},
        {5, u"0282499", u"area", u"岩手県", u"宮古市", u"川井", u"（その他）", u"イワテケン",
         u"ミヤコシ", u"カワイ", u"", u""},
        {6, u"1000000", u"area", u"東京都", u"千代田区", u"", u"以下に掲載がない場合",
         u"トウキョウト", u"チヨダク", u"", u"", u""},
        {7, u"1000001", u"area", u"東京都", u"千代田区", u"千代田", u"", u"トウキョウト",
         u"チヨダク", u"チヨダ", u"", u""},
        {8, u"1000005", u"area", u"東京都", u"千代田区", u"丸の内", u"（次のビルを除く）",
         u"トウキョウト", u"チヨダク", u"マルノウチ", u"", u""},
        {9, u"1006390", u"area", u"東京都", u"千代田区", u"丸の内ＪＰタワー", u"（地階・階層不明）",
         u"トウキョウト", u"チヨダク", u"マルノウチＪＰタワー", u"", u""},
        {10, u"1006301", u"area", u"東京都", u"千代田区", u"丸の内ＪＰタワー", u"（１階）",
         u"トウキョウト", u"チヨダク", u"マルノウチＪＰタワー", u"", u""},
        {11, u"1006310", u"area", u"東京都", u"千代田区", u"丸の内ＪＰタワー", u"（１０階）",
         u"トウキョウト", u"チヨダク", u"マルノウチＪＰタワー", u"", u""},
        {12, u"1008798", u"office", u"東京都", u"千代田区", u"丸の内", u"", u"", u"", u"",
         u"日本郵便　株式会社", u"２丁目７－２"},
        {13, u"1830023", u"area", u"東京都", u"府中市", u"宮町", u"", u"トウキョウト",
         u"フチュウシ", u"ミヤマチ", u"", u""},
        {14, u"1830027", u"area", u"東京都", u"府中市", u"本町", u"", u"トウキョウト",
         u"フチュウシ", u"ホンマチ", u"", u""},
        {15, u"2600013", u"area", u"千葉県", u"千葉市中央区", u"中央", u"", u"チバケン",
         u"チバシチュウオウク", u"チュウオウ", u"", u""},
        {16, u"2720021", u"area", u"千葉県", u"市川市", u"八幡", u"", u"チバケン", u"イチカワシ",
         u"ヤワタ", u"", u""},
        {17, u"3994301", u"area", u"長野県", u"駒ヶ根市", u"赤穂", u"", u"ナガノケン",
         u"コマガネシ", u"アカホ", u"", u""},
        {18, u"5221341", u"area", u"滋賀県", u"犬上郡多賀町", u"多賀", u"", u"シガケン",
         u"イヌカミグンタガチョウ", u"タガ", u"", u""},
        {19, u"6040094", u"area", u"京都府", u"京都市中京区", u"亀屋町",
         u"（釜座通竹屋町下る、夷川通釜座西入）", u"キョウトフ", u"キョウトシナカギョウク",
         u"カメヤチョウ", u"", u""},
        {20, u"6040811", u"area", u"京都府", u"京都市中京区", u"亀屋町",
         u"（堺町通夷川下る、夷川通堺町東入）", u"キョウトフ", u"キョウトシナカギョウク",
         u"カメヤチョウ", u"", u""},
        {21, u"6408137", u"area", u"和歌山県", u"和歌山市", u"七番丁", u"", u"ワカヤマケン",
         u"ワカヤマシ", u"シチバンチョウ", u"", u""},
        {22, u"7260005", u"area", u"広島県", u"府中市", u"府中町", u"", u"ヒロシマケン",
         u"フチュウシ", u"フチュウチョウ", u"", u""},
        {23, u"7260004", u"area", u"広島県", u"府中市", u"本町", u"", u"ヒロシマケン",
         u"フチュウシ", u"ホンマチ", u"", u""},
        {24, u"9071801", u"area", u"沖縄県", u"八重山郡与那国町", u"与那国", u"（丁目）",
         u"オキナワケン", u"ヤエヤマグンヨナグニチョウ", u"ヨナグニ", u"", u""},
        {25, u"9071802", u"area", u"沖縄県", u"八重山郡与那国町", u"与那国", u"（番地）",
         u"オキナワケン", u"ヤエヤマグンヨナグニチョウ", u"ヨナグニ", u"", u""},
        {26, u"7660000", u"area", u"香川県", u"仲多度郡琴平町", u"", u"以下に掲載がない場合",
         u"カガワケン", u"ナカタドグンコトヒラチョウ", u"", u"", u""},
        {27, u"7660002", u"area", u"香川県", u"仲多度郡琴平町", u"",
         u"琴平町の次に１～４２６番地がくる場合（川東）", u"カガワケン",
         u"ナカタドグンコトヒラチョウ", u"", u"", u""},
        {28, u"7660001", u"area", u"香川県", u"仲多度郡琴平町", u"",
         u"琴平町の次に４２７番地以降がくる場合（川西）", u"カガワケン",
         u"ナカタドグンコトヒラチョウ", u"", u"", u""},
        {29, u"1040061", u"area", u"東京都", u"中央区", u"銀座", u"", u"トウキョウト",
         u"チュウオウク", u"ギンザ", u"", u""},
        {30, u"4240822", u"area", u"静岡県", u"静岡市清水区", u"旭町", u"", u"シズオカケン",
         u"シズオカシシミズク", u"アサヒチョウ", u"", u""},
        {31, u"4338124", u"area", u"静岡県", u"浜松市中央区", u"泉", u"", u"シズオカケン",
         u"ハママツシチュウオウク", u"イズミ", u"", u""},
        {32, u"4440421", u"area", u"愛知県", u"西尾市", u"一色町開正", u"", u"アイチケン",
         u"ニシオシ", u"イッシキチョウカイショウ", u"", u""},
        {33, u"4650093", u"area", u"愛知県", u"名古屋市名東区", u"一社", u"", u"アイチケン",
         u"ナゴヤシメイトウク", u"イッシャ", u"", u""},
        {34, u"8100001", u"area", u"福岡県", u"福岡市中央区", u"天神", u"", u"フクオカケン",
         u"フクオカシチュウオウク", u"テンジン", u"", u""},
        {35, u"8150033", u"area", u"福岡県", u"福岡市南区", u"大橋", u"", u"フクオカケン",
         u"フクオカシミナミク", u"オオハシ", u"", u""},
        {36, u"4701112", u"area", u"愛知県", u"豊明市", u"新田町", u"", u"アイチケン",
         u"トヨアケシ", u"シンデンチョウ", u"", u""},
        {37, u"4701116", u"area", u"愛知県", u"豊明市", u"新田町", u"（吉池）", u"アイチケン",
         u"トヨアケシ", u"シンデンチョウ", u"", u""},
        {38, u"3080021", u"area", u"茨城県", u"筑西市", u"甲", u"", u"イバラキケン", u"チクセイシ",
         u"コウ", u"", u""},
        {39, u"5180701", u"area", u"三重県", u"名張市", u"鴻之台１番町", u"", u"ミエケン",
         u"ナバリシ", u"コウノダイ１バンチョウ", u"", u""},
        {40, u"6048071", u"area", u"京都府", u"京都市中京区", u"永楽町", u"", u"キョウトフ",
         u"キョウトシナカギョウク", u"エイラクチョウ", u"", u""},
        {41, u"6048244", u"area", u"京都府", u"京都市中京区", u"元本能寺町", u"", u"キョウトフ",
         u"キョウトシナカギョウク", u"モトホンノウジチョウ", u"", u""},
        {42, u"7800071", u"area", u"高知県", u"高知市", u"高そね", u"", u"コウチケン", u"コウチシ",
         u"タカソネ", u"", u""},
        {43, u"8480035", u"area", u"佐賀県", u"伊万里市", u"二里町大里乙", u"", u"サガケン",
         u"イマリシ", u"ニリチョウオオザトオツ", u"", u""},
        {44, u"3800851", u"area", u"長野県", u"長野市", u"元善町", u"", u"ナガノケン", u"ナガノシ",
         u"モトヨシチョウ", u"", u""},
        {45, u"3810004", u"area", u"長野県", u"長野市", u"大町", u"", u"ナガノケン", u"ナガノシ",
         u"オオマチ", u"", u""},
        {46, u"3620046", u"area", u"埼玉県", u"上尾市", u"壱丁目", u"", u"サイタマケン",
         u"アゲオシ", u"イッチョウメ", u"", u""},
    };
    return rows;
}

// Each row becomes 14 tab-separated columns that follow the header. The ten fields listed in the
// loop are each followed by a tab. Next comes an empty flags column, then office, an empty
// office_kana, and street. Row 12 therefore ends with "\t\t" + office + "\t\t" + street + "\n".
inline std::string FixtureIndexText() {
    std::u16string text =
        u"record\tcode\tkind\tprefecture\tcity\ttown\tnote\tprefecture_kana\tcity_kana\t"
        u"town_kana\tflags\toffice\toffice_kana\tstreet\n";
    for (const FixtureRow& r : FixtureRows()) {
        std::u16string record;
        // std::to_string yields ASCII digits, which have the same values as char16_t code units,
        // so 12 is widened to u"12" one character at a time.
        for (char c : std::to_string(r.record)) record += static_cast<char16_t>(c);
        for (const std::u16string* field : std::initializer_list<const std::u16string*>{
                 &record, &r.code, &r.kind, &r.prefecture, &r.city, &r.town, &r.note,
                 &r.prefectureKana, &r.cityKana, &r.townKana}) {
            text += *field + u"\t";
        }
        text += u"\t" + r.office + u"\t\t" + r.street + u"\n";
    }
    // The rows are converted to UTF-8 once, and those same bytes are handed to the header builder
    // and appended after its result. The count passed is the number of fixture rows (46), which
    // does not include the column-name line.
    const std::string rows = ToUtf8(text);
    return AddressIndexHeaderLine("2026-05-26", FixtureRows().size(), rows) + rows;
}

// The data file's records that the fixture rows describe, one per record number.
inline std::u16string FixtureDataText() {
    // The text stays UTF-16 and is not encoded. Notes, readings and street are left out of the
    // data line.
    std::u16string text;
    for (const FixtureRow& r : FixtureRows()) {
        // The address parts are joined with no separator, and the office name follows the town
        // directly. Each line ends with seven full-width spaces and CRLF. For example, record 1
        // gives "0600000 北海道札幌市中央区" followed by the spaces, because its town is empty.
        text += r.code + u" " + r.prefecture + r.city + r.town + r.office + u"　　　　　　　\r\n";
    }
    return text;
}

}  // namespace kelvora::test
