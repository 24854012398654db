#include <gtest/gtest.h>

#include "desktop/AnsiCodec.h"
#include "desktop/TextLines.h"

namespace kelvora {
namespace {

struct CodecCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

// Windows' code page 932, not strict Shift_JIS: the wave dash, minus and NEC/IBM extensions.
TEST(Cp932, RoundTripsWindowsMappings) {
    const CodecCase cases[] = {
        {"ascii", "abc 123", u"abc 123"},
        {"backslash stays a backslash", "C:\\x", u"C:\\x"},
        {"fullwidth tilde", "\x81\x60", u"～"},
        {"fullwidth minus", "\x81\x7C", u"－"},
        {"not sign", "\x81\xCA", u"￢"},
        {"half-width katakana", "\xB1\xDE", u"ｱﾞ"},
        {"kanji and kana", "\x93\x8C\x8B\x9E\x93\x73\x81\x40\x82\xBF", u"東京都　ち"},
        {"NEC circled digit", "\x87\x40", u"①"},
        {"postal mark", "\x81\xA7", u"〒"},
        {"IBM extension", "\xFB\xFC", u"髙"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeCp932(c.bytes), c.text) << c.name;
        EXPECT_EQ(EncodeCp932(c.text), c.bytes) << c.name;
    }
}

TEST(Cp932, InvalidBytesBecomeReplacementCharactersAndDecodingGoesOn) {
    EXPECT_EQ(DecodeCp932(std::string("A\x82", 2)), u"A\uFFFD");
    EXPECT_EQ(DecodeCp932(std::string("\x82\xA0\x82\xA0z\x82", 6)).back(), u'\uFFFD');
    EXPECT_EQ(DecodeCp932(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

// Single bytes that code page 932 leaves undefined, though Windows' own converter turns them into
// U+0080 and private-use characters: 北 with its lead byte replaced by 0x80 reads as "\x80k".
TEST(Cp932, UndefinedSingleBytesBecomeReplacementCharactersOnEveryPlatform) {
    const CodecCase cases[] = {
        {"0x80 before a letter",
         "\x80k\x8A"
         "C",
         u"\uFFFDk\u6D77"},
        {"0xA0", "a\xA0", u"a\uFFFD"},
        {"0xFD to 0xFF", "\xFD\xFE\xFF", u"\uFFFD\uFFFD\uFFFD"},
        // As trail bytes 0x80 and 0xA0 belong to characters of their own.
        {"trail bytes", "\x81\x80\x81\xA0", u"\u00F7\u25A1"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeCp932(c.bytes), c.text) << c.name;
}

// Megabytes of text decode as their lines do one by one, whatever falls on the decoder's inner
// boundaries: two-byte characters, a cut lead byte, an undefined byte.
TEST(Cp932, ALongTextDecodesAsItsLinesDo) {
    const std::string lines[] = {"\x93\x8C\x8B\x9E\x93\x73,1000001\n", "\xB1\xDE\x81\x60\x82\n",
                                 "\x80k\x96\x6B\n"};
    std::string text;
    std::u16string expected;
    for (size_t i = 0; text.size() < (size_t{3} << 20); ++i) {
        text += lines[i % 3];
        expected += DecodeCp932(lines[i % 3]);
    }
    EXPECT_TRUE(DecodeCp932(text) == expected);
}

TEST(Cp932, CharactersWithoutAFormEncodeAsQuestionMarks) {
    EXPECT_EQ(EncodeCp932(u"a\u00E9b"), "a?b");
    EXPECT_EQ(EncodeCp932(u"\uFFFD"), "?");
}

TEST(Utf8, RoundTripsBmpAndSupplementaryCharacters) {
    const std::u16string text = u"〒100-0001 東京都 \U0002000B";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(u"〒"), "\xE3\x80\x92");
    EXPECT_EQ(FromUtf8("a\xFF"
                       "b"),
              u"a\uFFFDb");
}

TEST(TextLines, FollowTheLineEndRules) {
    const struct {
        std::u16string text;
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"", {}},
        {u"a\r\nb", {u"a", u"b"}},
        {u"a\rb", {u"a", u"b"}},
        {u"a\nb", {u"a\nb"}},
        {u"a\r\n", {u"a"}},
        {u"\r\n", {u""}},
        {u"a\r\n\r\n", {u"a", u""}},
        {u"a\r\r\nb", {u"a", u"", u"b"}},
        {u"a\n\r\nb\n", {u"a\n", u"b\n"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitTextLines(c.text), c.lines) << ToUtf8(c.text);
    }
    EXPECT_EQ(JoinTextLines({u"", u"1", u""}), u"\r\n1\r\n\r\n");
}

}  // namespace
}  // namespace kelvora
