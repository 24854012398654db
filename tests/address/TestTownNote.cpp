/*
 * Tests the reader for town notes. ParseTownNote classifies a bracketed note published with a town
 * into a NoteKind, plus a floor for floor notes. ReadAddressNumbers takes up to three numbers
 * (chome, ban, go) and a count from the rest of an address. NoteFits combines the note, those
 * numbers and the rest text into Yes, No or Maybe. Inputs pass through AddressKeyText first, so
 * notes written in full-width digits are compared with addresses typed in half-width ones.
 * ReadFloor and ParseNumberFollowsNote cover a floor after a building name and municipality notes
 * of the form "name の次に … がくる場合".
 */
#include <gtest/gtest.h>

#include "address/AddressKey.h"
#include "address/TownNote.h"
#include "desktop/AnsiCodec.h"

namespace kelvora {
namespace {

// The note is normalized the same way as the rest of the address, so both sides of NoteFits see
// the same forms.
TownNote Note(std::u16string_view published) { return ParseTownNote(AddressKeyText(published)); }

// chomeFirst decides what a leading bare number is. With it, 2-1-3 reads as chome 2, ban 1, go 3.
// Without it, 123-4 reads as ban 123, go 4.
AddressNumbers Numbers(std::u16string_view rest, bool chomeFirst) {
    return ReadAddressNumbers(AddressKeyText(rest), chomeFirst);
}

TEST(TownNote, ReadsTheKindOfEachNote) {
    const struct {
        std::u16string note;
        NoteKind kind;
    } cases[] = {
        {u"", NoteKind::None},
        {u"（その他）", NoteKind::Other},
        {u"（次のビルを除く）", NoteKind::Other},
        {u"（丁目）", NoteKind::WithChome},
        {u"（番地）", NoteKind::WithoutChome},
        {u"（大字）", NoteKind::Oaza},
        {u"（１～１９丁目）", NoteKind::Numbers},
        {u"（１〜１９丁目）", NoteKind::Numbers},
        {u"（２丁目１番１～２３号、２番）", NoteKind::Numbers},
        {u"（第９地割〜第１１地割）", NoteKind::Numbers},
        {u"（１、３丁目）", NoteKind::Numbers},
        {u"（１〜４丁目、北山）", NoteKind::Numbers},
        {u"（３丁目１８・２１番）", NoteKind::Numbers},
        {u"（１−１−８、１−３−４）", NoteKind::Sequences},
        {u"（５番以上）", NoteKind::Numbers},
        {u"（１２階）", NoteKind::Floor},
        {u"（地階・階層不明）", NoteKind::Floor},
        {u"（新町、栄町）", NoteKind::Names},
        {u"（釜座通竹屋町下る、夷川通釜座西入）", NoteKind::Names},
        {u"（第２地割「７０〜１３６」〜第４地割「３〜１１」）", NoteKind::Unknown},
        {u"（１−１９番地）", NoteKind::Unknown},
        {u"（葛巻を除く）", NoteKind::Unknown},
        {u"（高層棟）（１階）", NoteKind::Unknown},
    };
    // Each published note must map to its kind. A second bracket, an exclusion of a name, or a
    // range nested inside 「」 leaves the kind Unknown.
    for (const auto& c : cases) {
        EXPECT_EQ(Note(c.note).kind, c.kind) << ToUtf8(c.note);
    }
    // A numbered floor is read as its number; a basement or an unknown floor reads as 0.
    EXPECT_EQ(Note(u"（１２階）").floor, 12);
    EXPECT_EQ(Note(u"（地階・階層不明）").floor, 0);
}

TEST(TownNote, ReadsTheNumbersOfAnAddress) {
    const struct {
        std::u16string rest;
        bool chomeFirst;
        long chome, ban, go;
        int count;
    } cases[] = {
        {u"2丁目1番3号", false, 2, 1, 3, 3},
        {u"二丁目十一番地の三", false, 2, 11, 3, 3},
        {u"2-1-3", true, 2, 1, 3, 3},
        {u"123-4", false, -1, 123, 4, 2},
        {u"123番地4 ビル3F", false, -1, 123, 4, 2},
        {u"第9地割12番地", false, 9, 12, -1, 2},
        {u"2丁目", false, 2, -1, -1, 1},
        {u"", true, -1, -1, -1, 0},
        {u"新町5-6", false, -1, 5, 6, 2},
        {u"1-2-3-101", true, 1, 2, 3, 4},
        {u"7-426番地", false, 7, 426, -1, 2},
        {u"426番地の3", true, -1, 426, 3, 2},
    };
    // A value of -1 marks a number that is absent. count is how many numbers were read, so
    // 1-2-3-101 gives a count of 4 although only three values are kept.
    for (const auto& c : cases) {
        const AddressNumbers n = Numbers(c.rest, c.chomeFirst);
        EXPECT_EQ(n.value[0], c.chome) << ToUtf8(c.rest);
        EXPECT_EQ(n.value[1], c.ban) << ToUtf8(c.rest);
        EXPECT_EQ(n.value[2], c.go) << ToUtf8(c.rest);
        EXPECT_EQ(n.count, c.count) << ToUtf8(c.rest);
    }
}

TEST(TownNote, ReadsNumbersPastAnyAddressAlikeInDigitsAndInKanji) {
    // 2^64 + 3: no overflow wraps it round to a small number.
    const AddressNumbers kanji = Numbers(u"一八四四六七四四〇七三七〇九五五一六一九丁目", true);
    // Both spellings must produce the same three values, and the chome must still exceed 100000.
    const AddressNumbers digits = Numbers(u"18446744073709551619丁目", true);
    EXPECT_EQ(kanji.value, digits.value);
    EXPECT_GT(kanji.value[0], 100000);
}

TEST(TownNote, DecidesWhetherAnAddressLiesInThePartANoteDescribes) {
    const struct {
        std::u16string note, rest;
        bool chomeFirst;
        // Maybe means the address holds too little to decide. For example, an empty rest against a
        // 丁目 range, or 2丁目1番 against a note bounded on the go number.
        Fit fit;
    } cases[] = {
        {u"（１～１９丁目）", u"5丁目2-3", true, Fit::Yes},
        {u"（１～１９丁目）", u"20-2-3", true, Fit::No},
        {u"（１～１９丁目）", u"", true, Fit::Maybe},
        {u"（２丁目１番１～２３号、２番）", u"2-1-5", true, Fit::Yes},
        {u"（２丁目１番１～２３号、２番）", u"2-1-24", true, Fit::No},
        {u"（２丁目１番１～２３号、２番）", u"2-2-30", true, Fit::Yes},
        {u"（２丁目１番１～２３号、２番）", u"3-2-30", true, Fit::No},
        {u"（２丁目１番１～２３号、２番）", u"2丁目1番", true, Fit::Maybe},
        {u"（１～５００番地）", u"499", false, Fit::Yes},
        {u"（１～５００番地）", u"501-2", false, Fit::No},
        {u"（１、３丁目）", u"3-4", true, Fit::Yes},
        {u"（１、３丁目）", u"2-4", true, Fit::No},
        {u"（５番以上）", u"7", false, Fit::Yes},
        {u"（第９地割〜第１１地割）", u"第10地割5", false, Fit::Yes},
        {u"（丁目）", u"1丁目2", true, Fit::Yes},
        {u"（丁目）", u"1-2-3", true, Fit::Yes},
        {u"（丁目）", u"123番地", true, Fit::No},
        {u"（丁目）", u"1-2", true, Fit::Maybe},
        {u"（丁目）", u"7-426番地", true, Fit::Yes},
        {u"（番地）", u"426番地の3", true, Fit::Yes},
        {u"（番地）", u"123番地", true, Fit::Yes},
        {u"（番地）", u"1丁目2", true, Fit::No},
        {u"（その他）", u"1", false, Fit::No},
        {u"", u"1", false, Fit::Yes},
        {u"（新町、栄町）", u"栄町3", false, Fit::Yes},
        {u"（新町、栄町）", u"本町3", false, Fit::No},
        {u"（釜座通竹屋町下る）", u"釜座通り竹屋町下ル", false, Fit::Yes},
        {u"（丁目）", u"1085-1", true, Fit::No},  // no town has a hundred 丁目
        {u"（番地）", u"1085-1", true, Fit::Yes},
        {u"（１〜４丁目、北山）", u"1丁目1-35", true, Fit::Yes},
        {u"（１〜４丁目、北山）", u"北山5", true, Fit::Yes},
        {u"（１〜４丁目、北山）", u"5丁目1", true, Fit::No},
        {u"（３丁目１８・２１番）", u"3丁目21番1号", true, Fit::Yes},
        {u"（３丁目１８・２１番）", u"3丁目10番6号", true, Fit::No},
        {u"（１−１−８、１−３−４）", u"1-3-4", true, Fit::Yes},
        {u"（１−１−８、１−３−４）", u"4-6-17", true, Fit::No},
        {u"（１−１−８、１−３−４）", u"1-1", true, Fit::Maybe},
        {u"（２−２）", u"58-5", false, Fit::No},
        {u"（大字）", u"大字123", false, Fit::Yes},
        {u"（大字）", u"123", false, Fit::Maybe},
        {u"（大字）", u"1丁目2", true, Fit::No},
        {u"（６００～５９７４、７８３３）", u"367", false, Fit::No},  // bare numbers: 番地
        {u"（６００～５９７４、７８３３）", u"7833", false, Fit::Yes},
        {u"（平石夷野番外）", u"大松802", false, Fit::No},
        {u"（新田１７−２、３７番地、東火行１番地）", u"37", false, Fit::Yes},
        {u"（新田１７−２、３７番地、東火行１番地）", u"軽井沢139", false, Fit::No},
        {u"（新田１７−２、３７番地、東火行１番地）", u"新田17-2", false, Fit::Maybe},
        {u"（下久保「１７４を除く」、高森）", u"高森1", false, Fit::Maybe},
    };
    // The rest is normalized once and used twice: ReadAddressNumbers reads its numbers, and
    // NoteFits gets the text so that name notes such as （新町、栄町） can match it.
    for (const auto& c : cases) {
        const std::u16string rest = AddressKeyText(c.rest);
        EXPECT_EQ(NoteFits(Note(c.note), ReadAddressNumbers(rest, c.chomeFirst), rest), c.fit)
            << ToUtf8(c.note) << " " << ToUtf8(c.rest);
    }
}

TEST(TownNote, ReadsTheFloorAfterABuilding) {
    const struct {
        std::u16string text;
        int floor;
    } cases[] = {
        {u"３Ｆ", 3},
        {u"12階", 12},
        {u"地下1階", 0},
        {u"B2F", 0},
        {u"", -1},
        {u"101号室", -1},
        {u"99999999999F", 1000000},  // past any building, and no overflow
    };
    // After AddressKeyText, full-width 3F reads like half-width. A basement (地下, B) reads as 0 and
    // text with no floor as -1. A huge number is capped at 1000000.
    for (const auto& c : cases)
        EXPECT_EQ(ReadFloor(AddressKeyText(c.text)), c.floor) << ToUtf8(c.text);
}

TEST(TownNote, ReadsTheMunicipalityNotesForANumberAfterAName) {
    const auto note = [](std::u16string_view published) {
        return ParseNumberFollowsNote(AddressKeyText(published));
    };
    // A note with no number part still parses. The name is the text before の次に, and numbers.kind
    // is None, the same kind an empty town note has.
    const auto any = note(u"境町の次に番地がくる場合");
    ASSERT_TRUE(any);
    EXPECT_EQ(any->name, u"境町");
    EXPECT_EQ(any->numbers.kind, NoteKind::None);

    const struct {
        std::u16string note, name, rest;
        Fit fit;
    } cases[] = {
        {u"琴平町の次に１〜４２６番地がくる場合（川東）", u"琴平町", u"100", Fit::Yes},
        {u"琴平町の次に１〜４２６番地がくる場合（川東）", u"琴平町", u"427", Fit::No},
        {u"琴平町の次に４２７番地以降がくる場合（川西）", u"琴平町", u"427番地", Fit::Yes},
        {u"琴平町の次に４２７番地以降がくる場合（川西）", u"琴平町", u"100", Fit::No},
        {u"小菅村の次に１〜６６３番地がくる場合", u"小菅村", u"663", Fit::Yes},
    };
    for (const auto& c : cases) {
        const auto read = note(c.note);
        ASSERT_TRUE(read) << ToUtf8(c.note);
        EXPECT_EQ(read->name, c.name) << ToUtf8(c.note);
        // The rest is passed to NoteFits as written, and the numbers are read with chomeFirst
        // false, so a bare 100 reads as a 番地.
        EXPECT_EQ(NoteFits(read->numbers, Numbers(c.rest, false), c.rest), c.fit)
            << ToUtf8(c.note) << " " << ToUtf8(c.rest);
    }
    // Each of these lacks a part the parser needs (a leading name, the の次に phrase, or the closing
    // がくる場合), so none yields a note.
    for (std::u16string_view other : {u"以下に掲載がない場合", u"利島村一円", u"（１～１９丁目）",
                                      u"の次に番地がくる場合", u"境町の次に番地"})
        EXPECT_FALSE(note(other)) << ToUtf8(other);
}

}  // namespace
}  // namespace kelvora
