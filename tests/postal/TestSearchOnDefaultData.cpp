// The indexed search against the straightforward one on the default data file, for keywords of
// every kind: both must list the same records in the same order. The straightforward search
// normalizes every record on its own and tests it; as normalizing is a pure function, the test
// does that once for all keywords.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "desktop/AnsiCodec.h"
#include "postal/NormalizeForMatch.h"
#include "postal/RecordStore.h"
#include "postal/Search.h"

namespace kelvora {
namespace {

// Katakana letters written as hiragana, everything else as it is.
std::u16string AsHiragana(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c >= u'\u30A1' && c <= u'\u30F6') c -= 0x60;
    }
    return out;
}

// ASCII written in its full-width forms, everything else as it is.
std::u16string AsFullWidth(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c >= u'!' && c <= u'~') c += 0xFF01 - 0x21;
    }
    return out;
}

std::vector<std::u16string> Keywords(const RecordStore& store) {
    std::vector<std::u16string> keywords = {
        u"千代田",
        u"さいたま",
        u"ちよだ",
        u"チヨダ",
        u"ﾁﾖﾀﾞ",
        u"ﾆｾｺ",
        u"ニセコ",
        u"にせこ",
        u"にゅーたうん",
        u"ニュータウン",
        u"ヶ丘",
        u"ケ丘",
        u"ｹ丘",
        u"ヴ",
        u"ガ",
        u"ﾊﾟ",
        u"ﾞ",
        u"パーク",
        u"ぱーく",
        u"１００－０００１",
        u"100-0001",
        u"1000001",
        u"100",
        u"1",
        u"0000000",
        u"9999999",
        u"-",
        u"---",
        u"-1-",
        u"１",
        u" ",
        u"　",
        u"  ",
        u" 中央",
        u"大阪 ",
        u"大阪 中央",
        u"中央 大阪",
        u"千葉　中央",
        u"ちば 中央",
        u"東京 千代田 丸の内",
        u"音威子府",
        u"存在しない地名",
        u"（大口事業所）",
        u"(大口事業所)",
        u"大口",
        u"私書箱",
        u"〒",
        u"ゝ",
        u"ヽ",
        u"￥",
        u"％",
        u"ABC",
        u"abc",
        u"Ａ",
        u"ー",
        u"ｰ",
        u"・",
        u"･",
        u"港",
        u"県",
        u"都",
        u"第１地割",
        u"第1地割",
        u"丁目",
        u"、",
        u"｡",
        u"\uFFFD",
    };
    // Pieces of records spread over the file, as stored and in the other kana and width forms,
    // alone and in pairs.
    const size_t step = store.Count() / 29 + 1;
    for (size_t i = 0; i < store.Count(); i += step) {
        const std::u16string_view record = store.Record(i);
        const std::u16string_view other = store.Record((i * 7 + 13) % store.Count());
        for (const size_t length : {1, 2, 3, 5}) {
            if (record.size() < 10 + length) continue;
            const std::u16string piece(record.substr(8 + (i % 3), length));
            keywords.push_back(piece);
            keywords.push_back(AsHiragana(piece));
            keywords.push_back(AsFullWidth(std::u16string(record.substr(i % 5, length + 1))));
        }
        if (other.size() > 12) {
            keywords.push_back(std::u16string(record.substr(0, 3)) + u"-" +
                               std::u16string(record.substr(3, 2)) + u" " +
                               std::u16string(other.substr(10, 2)));
        }
    }
    return keywords;
}

TEST(SearchOnDefaultData, IndexedSearchListsWhatTheFullScanLists) {
    const std::filesystem::path path(KELVORA_DEFAULT_DATA);
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "no default data file at " << path << " (scripts/setup.sh builds it)";
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    RecordStore store;
    store.Load(DecodeCp932(bytes), path.string());
    ASSERT_GT(store.Count(), 100000u);

    std::vector<std::u16string> normalized;
    for (size_t i = 0; i < store.Count(); ++i)
        normalized.push_back(NormalizeForMatch(store.Record(i)));

    const std::vector<std::u16string> keywords = Keywords(store);
    ASSERT_GT(keywords.size(), 300u);
    size_t withResults = 0;
    for (const std::u16string& keyword : keywords) {
        const SearchTerms terms = BuildSearchTerms(keyword);
        std::vector<std::uint32_t> expected;
        for (size_t i = 0; i < normalized.size(); ++i) {
            if (RecordMatches(normalized[i], terms))
                expected.push_back(static_cast<std::uint32_t>(i));
        }
        ASSERT_EQ(FindMatches(store, terms, [](size_t) {}), expected) << ToUtf8(keyword);
        if (!expected.empty()) ++withResults;
    }
    EXPECT_GT(withResults, keywords.size() / 2) << "most keywords find something";
}

}  // namespace
}  // namespace kelvora
