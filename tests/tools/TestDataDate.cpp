#include <gtest/gtest.h>

#include "ToolsTestSupport.h"
#include "prepare/DataDate.h"
#include "prepare/InputError.h"

namespace kelvora {
namespace {

using namespace std::chrono;

TEST(DataDateTest, NewestStatedDate) {
    const struct {
        std::u16string_view text;
        std::optional<year_month_day> expected;
    } cases[] = {
        {u"ver2.13 2025-09-25 2025-09-30", 2025y / 9 / 30},
        {u"2025-09-30 2025-09-25", 2025y / 9 / 30},
        {u"x2024-02-29y", 2024y / 2 / 29},
        {u"2025-02-29 2025-13-01 2025-9-30", std::nullopt},
        {u"ver2.13", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NewestStatedDate(c.text), c.expected) << ToUtf8(c.text);
    }
}

TEST(DataDateTest, JpostalDataTimeIsNoonUtcOfTheStatedDay) {
    EXPECT_EQ(DataTime::clock::to_sys(JpostalDataTime(test::Fixture("jpostal"))),
              sys_days{2025y / 9 / 30} + hours{12});
}

TEST(DataDateTest, JpostalFolderWithoutAStatedDateIsAnError) {
    test::TemporaryFolder folder;
    test::WriteBytes(folder / "000.json",
                     "jQuery_jpostal_callback(\n[[\"_000info\",\"\",\"ver2.13\"]]\n);\n");
    try {
        JpostalDataTime(folder.Path());
        FAIL() << "no date stated, yet no error";
    } catch (const InputError& error) {
        EXPECT_NE(std::string(error.what()).find("000.json"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace kelvora
