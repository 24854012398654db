// Checks of the default data file and its address index, which setup builds from Japan Post's zips
// in data/japanpost/.
#include <gtest/gtest.h>

#include <set>

#include "ToolsTestSupport.h"
#include "desktop/AnsiCodec.h"
#include "desktop/TextLines.h"
#include "postal/AddressIndexFormat.h"
#include "postal/RecordStore.h"
#include "postal/Search.h"
#include "prepare/DataDate.h"
#include "prepare/PreparedFile.h"

namespace kelvora {
namespace {

// Loads the default data file before each test, and skips the test when setup has not built the
// file. It keeps the raw bytes, the decoded text and the loaded store.
class DefaultDataTest : public testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path path(KELVORA_DEFAULT_DATA);
        if (!std::filesystem::exists(path)) {
            GTEST_SKIP() << "no default data file at " << path << " (scripts/setup.sh builds it)";
        }
        bytes_ = test::ReadBytes(path);
        // The default data file is decoded as CP932.
        text_ = DecodeCp932(bytes_);
        store_.Load(text_, path.string());
    }

    std::string bytes_;
    std::u16string text_;
    RecordStore store_;
};

TEST_F(DefaultDataTest, HoldsAllRecordsUpToTheEndMarker) {
    // The text must end with CRLF followed by the eNd marker line and its CRLF.
    EXPECT_TRUE(text_.ends_with(u"\r\neNd\r\n"));
    const std::vector<std::u16string> lines = SplitTextLines(text_);
    // The marker is the last line and every other line is a record, so there is exactly one more
    // line than records.
    ASSERT_EQ(store_.Count() + 1, lines.size()) << "every line but the last is a record";
    // Japan Post's data of May 2026: 146,561 distinct records.
    EXPECT_GT(store_.Count(), 140000u);
    // Loading must not exceed the store's fixed capacity.
    EXPECT_LE(store_.Count(), RecordStore::kCapacity);
    // Records the count in the test report so it can be seen without a failure.
    RecordProperty("records", static_cast<int>(store_.Count()));
}

TEST_F(DefaultDataTest, FirstAndLastRecords) {
    // User-prepared data replaces Japan Post's, so the fixed first and last records would not
    // apply.
    if (std::filesystem::exists(KELVORA_USER_DATA)) {
        GTEST_SKIP() << "setup used the data prepared at " << KELVORA_USER_DATA
                     << ", not Japan Post's of May 2026";
    }
    ASSERT_GT(store_.Count(), 0u);
    EXPECT_EQ(ToUtf8(store_.Record(0)), ToUtf8(test::AreaLine(u"0010000", u"北海道札幌市北区")));
    EXPECT_EQ(ToUtf8(store_.Record(store_.Count() - 1)),
              ToUtf8(test::AreaLine(u"9998531", u"山形県飽海郡遊佐町菅里")));
}

TEST_F(DefaultDataTest, DataFileAndIndexAreDatedAsJapanPostsFiles) {
    if (std::filesystem::exists(KELVORA_USER_DATA)) {
        GTEST_SKIP() << "setup used the data prepared at " << KELVORA_USER_DATA;
    }
    using namespace std::chrono;
    // The zips in data/japanpost/, published on 29 May 2026, hold files of 26 May 2026.
    EXPECT_EQ(FileDataDay(KELVORA_DEFAULT_DATA), 2026y / 5 / 26);
    // The index sits beside the data file and must carry the same data day as the data file.
    const std::filesystem::path index = AddressIndexPath(KELVORA_DEFAULT_DATA);
    EXPECT_EQ(FileDataDay(index), 2026y / 5 / 26);
    EXPECT_TRUE(test::ReadBytes(index).starts_with(
        "#kelvora-address-index\tversion=2\tdate=2026-05-26\trecords=" +
        std::to_string(store_.Count()) + "\tsum="));
}

TEST_F(DefaultDataTest, EveryRecordIsWellFormedOrderedAndDistinct) {
    // The three kinds' trailing fields, each compared against a record's last 7 characters.
    const std::set<std::u16string_view> tails{TrailingField(RecordKind::Area),
                                              TrailingField(RecordKind::Office),
                                              TrailingField(RecordKind::PoBox)};
    std::set<std::u16string_view> seen;
    std::u16string_view previousCode;
    for (size_t i = 0; i < store_.Count(); ++i) {
        const std::u16string_view record = store_.Record(i);
        const auto where = [&] {
            return "record " + std::to_string(i + 1) + ": " + ToUtf8(record);
        };
        // Code and space take 8 characters and the tail 7, so the record needs more than 17 to
        // hold an address as well.
        ASSERT_GT(record.size(), 8u + 2 + 7) << where();
        for (size_t k = 0; k < 7; ++k)
            ASSERT_TRUE(record[k] >= u'0' && record[k] <= u'9') << where();
        ASSERT_EQ(record[7], u' ') << where();
        ASSERT_TRUE(tails.contains(record.substr(record.size() - 7))) << where();
        const std::u16string_view code = record.substr(0, 7);
        // Codes must not decrease; equal codes are allowed, while identical whole records are
        // caught by the set.
        ASSERT_LE(previousCode, code) << where();
        // insert reports false when the same record was already seen.
        ASSERT_TRUE(seen.insert(record).second) << "repeated " << where();
        previousCode = code;
    }
}

TEST_F(DefaultDataTest, CodeSearchFindsChiyoda) {
    std::vector<std::string> results;
    // The progress callback is ignored.
    for (const auto index : FindMatches(store_, BuildSearchTerms(u"1000001"), [](size_t) {})) {
        results.push_back(ToUtf8(ResultLine(store_.Record(index))));
    }
    // The result line writes the code with a hyphen after three digits.
    EXPECT_EQ(results, std::vector<std::string>{"100-0001 東京都千代田区千代田"});
}

TEST_F(DefaultDataTest, KindSearchesListTheirKind) {
    const auto boxes = FindMatches(store_, BuildSearchTerms(u"私書箱"), [](size_t) {});
    ASSERT_FALSE(boxes.empty());
    size_t tagged = 0;
    // The bool adds 1 for each match that is a post-office box record.
    for (const auto index : boxes)
        tagged += store_.Record(index).ends_with(TrailingField(RecordKind::PoBox));
    EXPECT_GT(tagged, 2000u) << "post-office boxes among " << boxes.size() << " 私書箱 matches";
    const auto offices = FindMatches(store_, BuildSearchTerms(u"大口事業所"), [](size_t) {});
    EXPECT_GT(offices.size(), 15000u);
}

}  // namespace
}  // namespace kelvora
