#include <gtest/gtest.h>

#include "desktop/AnsiCodec.h"
#include "prepare/InputError.h"
#include "prepare/InputText.h"

namespace kelvora {
namespace {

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

TEST(InputTextTest, MissingFileIsNamed) {
    try {
        ReadInputBytes("no/such/KEN_ALL.CSV");
        FAIL() << "no error";
    } catch (const InputError& error) {
        EXPECT_STREQ(error.what(), "cannot open no/such/KEN_ALL.CSV");
    }
}

}  // namespace
}  // namespace kelvora
