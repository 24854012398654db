/*
 * Checks how ParseCommandLine splits a command line into caller mode, caller title and an
 * automatic code, and the text and bytes a hand-off produces. An empty line leaves caller mode
 * off. Any other line turns it on and is the title up to the first ">>>". Hyphens are dropped from
 * the part after it, and only seven ASCII digits are looked up.
 */
#include <gtest/gtest.h>

#include "desktop/AnsiCodec.h"
#include "link/HandOff.h"
#include "link/LaunchRequest.h"

namespace kelvora {
namespace {

// Letters and full-width digits are kept as the code but not looked up. Six or eight digits, or a
// second ">>>", leave the code empty. Quotes stay in the title.
TEST(ParseCommandLine, RecognisesTheThreeForms) {
    const struct {
        std::u16string commandLine;
        bool callerMode;
        std::u16string title, autoCode;
        bool lookUp;
    } cases[] = {
        {u"", false, u"", u"", false},
        {u"受注入力", true, u"受注入力", u"", false},
        {u"受注入力>>>100-0001", true, u"受注入力", u"1000001", true},
        {u"T>>>1000001", true, u"T", u"1000001", true},
        {u"T>>>-1-0-0-0-0-0-1-", true, u"T", u"1000001", true},
        {u"T>>>10000011", true, u"T", u"", false},
        {u"T>>>100001", true, u"T", u"", false},
        {u"T>>>abcdefg", true, u"T", u"abcdefg", false},
        {u"T>>>１０００００１", true, u"T", u"１０００００１", false},
        {u">>>1000001", true, u"", u"1000001", true},
        {u"A>>>B>>>1", true, u"A", u"", false},
        {u"\"quoted title\" x", true, u"\"quoted title\" x", u"", false},
    };
    for (const auto& c : cases) {
        const LaunchRequest request = ParseCommandLine(c.commandLine);
        const std::string name = ToUtf8(c.commandLine);
        EXPECT_EQ(request.callerMode, c.callerMode) << name;
        EXPECT_EQ(request.callerTitle, c.title) << name;
        EXPECT_EQ(request.autoCode, c.autoCode) << name;
        EXPECT_EQ(request.lookUpCode, c.lookUp) << name;
    }
    // CodeKeyword puts a hyphen after the third digit, so 1000001 becomes 100-0001.
    EXPECT_EQ(CodeKeyword(u"1000001"), u"100-0001");
}

TEST(HandOff, FileTextAndCopyDataPayload) {
    EXPECT_EQ(HandOffText(u"100-0001", u"東京都千代田区千代田"),
              u"100-0001\r\n東京都千代田区千代田\r\n\r\n");
    // Empty code and address still give three CRLF line ends, one per line of the hand-off file.
    EXPECT_EQ(HandOffText(u"", u""), u"\r\n\r\n\r\n");
    // The length constructor keeps the terminating NUL, so the payload is compared as its 6 bytes.
    EXPECT_EQ(CopyDataBytes(kCopyDataPayload), std::string("120_1\0", 6));
}

}  // namespace
}  // namespace kelvora
