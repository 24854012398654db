// Choosing other programs' windows by title, as the caller link needs it.
#include <gtest/gtest.h>

#include "desktop/WindowTitles.h"

namespace kelvora {
namespace {

const std::vector<std::u16string> kTitles{u"受注入力 - 顧客", u"受注入力", u"Order Entry",
                                          u"ＡＢＣ"};

TEST(WindowTitles, ActivationPrefersTheExactTitleThenTheFirstThatBeginsWithItIgnoringCase) {
    const struct {
        std::u16string wanted;
        std::optional<size_t> chosen;
    } cases[] = {
        {u"受注入力", 1},        {u"受注", 0},        {u"Order", 2},
        {u"order entry", 2},     {u"ORDER", 2},       {u"ａｂ", 3},
        {u"顧客", std::nullopt}, {u"", std::nullopt}, {u"Order Entry 2", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseWindowToActivate(kTitles, c.wanted), c.chosen);
    }
}

TEST(WindowTitles, FindingIgnoresLetterCaseButNeedsTheWholeTitle) {
    const struct {
        std::u16string wanted;
        std::optional<size_t> found;
    } cases[] = {
        {u"ORDER ENTRY", 2}, {u"order entry", 2}, {u"Order", std::nullopt},
        {u"ａｂｃ", 3},      {u"受注入力", 1},    {u"受注入", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindTitleIgnoringCase(kTitles, c.wanted), c.found);
    }
}

TEST(WindowTitles, FindingSendsTheTitleThroughTheSystemCodePage) {
    // "é" has no form in the code page and goes as "?", as FindWindowA would see it.
    const std::vector<std::u16string> titles{u"Caller é1", u"Caller ?1"};
    EXPECT_EQ(FindTitleIgnoringCase(titles, u"caller é1"), 1u);
}

}  // namespace
}  // namespace kelvora
