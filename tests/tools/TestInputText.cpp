/*
 * Tests how Japan Post input bytes become numbered lines. DecodeJapanPostText recognises CP932 and
 * UTF-8, with or without a byte-order mark. ForEachInputLine splits decoded text and reports each
 * non-empty line with its number in the file. ForEachStreamedLine does the same from bytes handed
 * over piece by piece by an InputPieces source, and it must give the same lines as decoding the
 * whole text. Faults come as InputError messages naming the file and line.
 */
#include <gtest/gtest.h>

#include <memory>

#include "desktop/AnsiCodec.h"
#include "prepare/InputError.h"
#include "prepare/InputText.h"

namespace kelvora {
namespace {

// The half-width kana make the CP932 and UTF-8 bytes differ, yet all three inputs must decode to
// the same text.
TEST(InputTextTest, RecognisesCp932AndUtf8) {
    const std::u16string text = u"東京都,ﾄｳｷｮｳﾄ,トウキョウト";
    EXPECT_EQ(DecodeJapanPostText(EncodeCp932(text)), text);
    EXPECT_EQ(DecodeJapanPostText(ToUtf8(text)), text);
    EXPECT_EQ(DecodeJapanPostText("\xEF\xBB\xBF" + ToUtf8(text)), text);
}

TEST(InputTextTest, SplitsAtLfOrCrLfAndSkipsEmptyLines) {
    std::vector<std::pair<std::u16string, size_t>> lines;
    ForEachInputLine(u"a\r\nb\n\r\nc", "f", [&](std::u16string_view line, size_t number) {
        lines.emplace_back(line, number);
    });
    EXPECT_EQ(lines,
              (std::vector<std::pair<std::u16string, size_t>>{{u"a", 1}, {u"b", 2}, {u"c", 4}}));
}

TEST(InputTextTest, UndecodableBytesNameTheLine) {
    // 0x81 0x20 is a CP932 lead byte without its trail byte.
    const std::u16string text = DecodeJapanPostText("ok\r\nbad\x81\x20\r\n");
    try {
        ForEachInputLine(text, "KEN_ALL.CSV", [](std::u16string_view, size_t) {});
        FAIL() << "no error";
    } catch (const InputError& error) {
        EXPECT_STREQ(error.what(),
                     "KEN_ALL.CSV, line 2: bytes that are neither CP932 nor UTF-8 text");
    }
}

// The bytes in pieces of a given size, as a file or an inflated entry gives them.
class FixedPieces final : public InputPieces {
public:
    // Hands out successive slices of at most pieceSize bytes; once the bytes are used up, Next
    // returns empty views.
    FixedPieces(std::string_view bytes, size_t pieceSize) : bytes_(bytes), size_(pieceSize) {}
    std::string_view Next() override {
        const std::string_view piece = bytes_.substr(0, size_);
        bytes_.remove_prefix(piece.size());
        return piece;
    }

private:
    std::string_view bytes_;
    size_t size_;
};

using Lines = std::vector<std::pair<std::u16string, size_t>>;

// Collects the streamed lines, with a factory lambda creating the pieces over the same bytes.
Lines StreamedLines(const std::string& bytes, size_t pieceSize) {
    Lines lines;
    ForEachStreamedLine(
        [&] { return std::make_unique<FixedPieces>(bytes, pieceSize); }, "f",
        [&](std::u16string_view line, size_t number) { lines.emplace_back(line, number); });
    return lines;
}

TEST(InputTextTest, StreamedLinesAreThoseOfTheWholeDecodedText) {
    const std::u16string text = u"東京都,ﾄｳｷｮｳﾄ\r\n\r\n－～,2\nlast";
    const std::vector<std::string> inputs{
        EncodeCp932(text),
        ToUtf8(text),
        "\xEF\xBB\xBF" + ToUtf8(text),
        ToUtf8(u"\u2212\u301C\n") + "\xEF\xBB\xBF",  // a byte-order mark counts only first
        "",
        "\n\n",
        "ascii\r\n"};
    for (const std::string& bytes : inputs) {
        Lines whole;
        ForEachInputLine(
            DecodeJapanPostText(bytes), "f",
            [&](std::u16string_view line, size_t number) { whole.emplace_back(line, number); });
        // Sizes 1, 2 and 3 split CP932 pairs, three-byte UTF-8 characters and CRLF across pieces;
        // 65536 hands each input over in one piece.
        for (const size_t pieceSize : {1, 2, 3, 5, 65536}) {
            EXPECT_EQ(StreamedLines(bytes, pieceSize), whole) << bytes << " in " << pieceSize;
        }
    }
}

TEST(InputTextTest, StreamedTextOfOneInvalidUtf8LineIsCp932Throughout) {
    // "東" in UTF-8 on line 1 and a CP932 half-width kana on line 2: the file is not UTF-8.
    EXPECT_EQ(StreamedLines("\xE6\x9D\xB1\n\xB1\n", 2),
              (Lines{{DecodeCp932("\xE6\x9D\xB1"), 1}, {u"ｱ", 2}}));
}

TEST(InputTextTest, AnOverlongLineIsRefusedByItsNumber) {
    // A line one byte over kMaxInputLineBytes is refused by its line number. A last line of
    // exactly the limit, with no newline after it, is still accepted and gives two lines.
    const std::string bytes = "ok\n" + std::string(kMaxInputLineBytes + 1, 'x') + "\n";
    try {
        StreamedLines(bytes, 4096);
        FAIL() << "no error";
    } catch (const InputError& error) {
        EXPECT_STREQ(
            error.what(),
            "f, line 2: a line longer than 65536 bytes; Japan Post's lines are under 1 KB");
    }
    EXPECT_EQ(StreamedLines("ok\n" + std::string(kMaxInputLineBytes, 'x'), 4096).size(), 2u);
}

TEST(InputTextTest, MissingFileIsNamed) {
    try {
        // The message names the path exactly as it was given.
        ReadInputBytes("no/such/KEN_ALL.CSV");
        FAIL() << "no error";
    } catch (const InputError& error) {
        EXPECT_STREQ(error.what(), "cannot open no/such/KEN_ALL.CSV");
    }
}

}  // namespace
}  // namespace kelvora
