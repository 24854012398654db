/*
 * Checks RecordStore loading. Text is split into lines at CRLF or a lone CR, and reading stops at
 * the first line that contains the end marker. Blank lines are kept as empty records, and each
 * record is held beside its normalized form. More lines than kCapacity is an error that leaves the
 * store empty.
 */
#include <gtest/gtest.h>

#include "desktop/DesktopServices.h"
#include "postal/NormalizeForMatch.h"
#include "postal/RecordStore.h"

namespace kelvora {
namespace {

// Copies each record into an owned string, so the result stays valid after the local store is
// gone.
std::vector<std::u16string> Loaded(std::u16string_view text) {
    RecordStore store;
    store.Load(std::u16string(text), "qlKEN_ALL.CSV");
    std::vector<std::u16string> records;
    for (size_t i = 0; i < store.Count(); ++i) records.emplace_back(store.Record(i));
    return records;
}

TEST(RecordStore, ReadsLinesUpToTheEndMarker) {
    const struct {
        const char* name;
        std::u16string text;
        std::vector<std::u16string> records;
    } cases[] = {
        {"marker on the third line", u"a\r\nb\r\neNd\r\nc\r\n", {u"a", u"b"}},
        {"marker inside a longer line", u"a\r\nxeNdx\r\nb\r\n", {u"a"}},
        {"END and end are not markers", u"END\r\nend\r\n", {u"END", u"end"}},
        {"blank line kept as an empty record", u"a\r\n\r\neNd\r\n", {u"a", u""}},
        {"no marker: read to the end", u"a\r\nb", {u"a", u"b"}},
        {"empty file", u"", {}},
        {"marker on the first line", u"eNd\r\na\r\n", {}},
        {"lone CR ends a line, lone LF stays", u"a\rb\nc\r\n", {u"a", u"b\nc"}},
    };
    // The marker is matched case-sensitively anywhere in a line, so "xeNdx" ends reading. A lone
    // LF does not split a record.
    for (const auto& c : cases) EXPECT_EQ(Loaded(c.text), c.records) << c.name;
}

// The blank middle line counts as a record, which makes three.
TEST(RecordStore, KeepsTheNormalizedFormBesideEachRecord) {
    RecordStore store;
    store.Load(u"1000001 ちよだ\r\n\r\n1000002 ガ　ｶﾞ\r\n", "x");
    ASSERT_EQ(store.Count(), 3u);
    for (size_t i = 0; i < store.Count(); ++i) {
        EXPECT_EQ(store.Normalized(i), NormalizeForMatch(store.Record(i)));
    }
}

std::u16string Lines(size_t count) {
    std::u16string text;
    for (size_t i = 0; i < count; ++i) text += u"1000001 x\r\n";
    return text;
}

TEST(RecordStore, HoldsExactly150001Records) {
    RecordStore store;
    // Lines after the marker are never read, so the five extra lines do not push the count past
    // kCapacity.
    store.Load(Lines(RecordStore::kCapacity) + u"eNd\r\n" + Lines(5), "full.csv");
    EXPECT_EQ(store.Count(), RecordStore::kCapacity);
    store.Load(Lines(RecordStore::kCapacity), "full.csv");
    EXPECT_EQ(store.Count(), RecordStore::kCapacity);
}

TEST(RecordStore, OneLineTooManyIsAnErrorNamingTheFileAndTheLimit) {
    RecordStore store;
    try {
        // One line over the limit: the message must give the file, the number of the first line
        // that does not fit, and the limit.
        store.Load(Lines(RecordStore::kCapacity + 1), "/opt/kelvora/qlKEN_ALL.CSV");
        FAIL() << "expected a ServiceError";
    } catch (const ServiceError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("/opt/kelvora/qlKEN_ALL.CSV"), std::string::npos) << message;
        EXPECT_NE(message.find("line 150002"), std::string::npos) << message;
        EXPECT_NE(message.find("150001"), std::string::npos) << message;
    }
    // A failed load keeps no part of what it read.
    EXPECT_EQ(store.Count(), 0u);
}

}  // namespace
}  // namespace kelvora
