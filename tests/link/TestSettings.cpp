/*
 * Unit tests of the settings text. ParseSettings reads four options from items 2 to 5 of a text
 * that must hold at least seven items, and FormatSettings writes them back in the eight-line form.
 * Values a check box cannot hold, and texts with too few items, are rejected with a ServiceError
 * naming the file and the item. SettingsDirFor builds the settings folder from the
 * application-data folder and the program folder.
 */
#include <gtest/gtest.h>

#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"
#include "link/Settings.h"

namespace kelvora {
namespace {

std::u16string File(std::u16string_view v2, std::u16string_view v3 = u"0",
                    std::u16string_view v4 = u"1", std::u16string_view v5 = u"0") {
    return u"\r\n" + std::u16string(v2) + u"\r\n" + std::u16string(v3) + u"\r\n" +
           std::u16string(v4) + u"\r\n" + std::u16string(v5) + u"\r\n\r\n\r\n\r\n";
}

// Leading blanks and quotes are skipped, and the leading numeric part is read, exponent included.
// It is then rounded half to even: 1.5 to 2, 2.5 to 2, 0.5 to 0, 1.4999 to 1. "0x1" reads as 0,
// and a part with no number gives 0. Commas split items too: "x,1,0" and "1,1,y,z" give items
// x,1,0,1,1,y,z, so items 2 to 5 are 1,0,1,1.
TEST(ParseSettings, ReadsTheFourOptions) {
    const struct {
        const char* name;
        std::u16string text;
        StoredOptions expected;
    } cases[] = {
        {"as written", File(u"1", u"0", u"1", u"0"), {1, 0, 1, 0}},
        {"all checked", File(u"1", u"1", u"1", u"1"), {1, 1, 1, 1}},
        {"grey value 2", File(u"2", u"2", u"2", u"2"), {2, 2, 2, 2}},
        {"leading blanks", File(u" 1", u"\t1"), {1, 1, 1, 0}},
        {"quoted values", File(u"\"1\"", u"\" 1\""), {1, 1, 1, 0}},
        {"half to even", File(u"1.5", u"2.5", u"0.5", u"1.4999"), {2, 2, 0, 1}},
        {"no numeric part gives 0", File(u"abc", u"", u"x1"), {0, 0, 0, 0}},
        {"leading numeric part", File(u"1abc", u"0x1", u" 1 "), {1, 0, 1, 0}},
        {"small negative rounds to 0", File(u"-0.4"), {0, 0, 1, 0}},
        {"exponent", File(u"1e0", u"10E-1"), {1, 1, 1, 0}},
        {"items separated by commas", u"x,1,0\r\n1,1,y,z\r\n", {1, 0, 1, 1}},
        {"lone CR ends a line", u"\r1\r1\r1\r1\r\r\r\r", {1, 1, 1, 1}},
        {"the eighth line is never read", File(u"1") + u"junk", {1, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        const StoredOptions got = ParseSettings(c.text, "rvt.ini");
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// Only 0, 1 and 2 are taken after rounding. "1 0" reads as 10, 2.6 rounds to 3, and -1 and a huge
// number fall outside. A text with fewer than seven items fails before any value is checked. Items
// count from 1, so v2 is item 2.
TEST(ParseSettings, RejectsWhatACheckBoxDoesNotTakeNamingTheFile) {
    const struct {
        const char* name;
        std::u16string text;
        const char* mentions;
    } cases[] = {
        {"3", File(u"3"), "item 2"},
        {"blanks inside a number are ignored: 1 0 is 10", File(u"1 0"), "item 2"},
        {"-1", File(u"1", u"-1"), "item 3"},
        {"2.5 rounds to 2 but 2.6 to 3", File(u"1", u"1", u"2.6"), "item 4"},
        {"huge", File(u"1", u"1", u"1", u"99999999999"), "item 5"},
        {"six items", u"\r\n1\r\n1\r\n1\r\n1\r\n\r\n", "7 are needed"},
        {"empty file", u"", "7 are needed"},
        {"binary garbage", u"\x01\xFFFD\x7F", "7 are needed"},
    };
    for (const auto& c : cases) {
        try {
            ParseSettings(c.text, "/home/u/.config/kelvora/rvt.ini");
            // ADD_FAILURE rather than FAIL, so one case that parses does not stop the rest of the
            // loop.
            ADD_FAILURE() << c.name << ": expected a ServiceError";
        } catch (const ServiceError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("/home/u/.config/kelvora/rvt.ini"), std::string::npos)
                << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << c.name << ": " << message;
        }
    }
}

// FormatSettings writes CRLF lines: an empty first line, the four values, then three empty lines.
// Parsing that text and formatting again must give the same bytes.
TEST(FormatSettings, WritesEightLinesAndRoundTrips) {
    const StoredOptions options{1, 0, 2, 1};
    const std::u16string text = FormatSettings(options);
    EXPECT_EQ(text, u"\r\n1\r\n0\r\n2\r\n1\r\n\r\n\r\n\r\n");
    const StoredOptions back = ParseSettings(text, "rvt.ini");
    EXPECT_EQ(FormatSettings(back), text);
}

// The last component of the program folder is appended to the application-data folder with the
// given separator. A root folder has an empty last component, so only the separator is appended:
// "C:\\" gives "C:\\AppData\\".
TEST(SettingsDirFor, TakesTheLastComponentOfTheProgramFolder) {
    EXPECT_EQ(SettingsDirFor(u"C:\\AppData", u"C:\\Tools\\Post", u'\\'), u"C:\\AppData\\Post");
    EXPECT_EQ(SettingsDirFor(u"C:\\AppData", u"C:\\", u'\\'), u"C:\\AppData\\");
    EXPECT_EQ(SettingsDirFor(u"/home/u/.config", u"/opt/kelvora", u'/'),
              u"/home/u/.config/kelvora");
    EXPECT_EQ(SettingsDirFor(u"/home/u/.config", u"/", u'/'), u"/home/u/.config/");
}

}  // namespace
}  // namespace kelvora
