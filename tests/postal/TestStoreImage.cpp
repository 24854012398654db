#include <gtest/gtest.h>

#include <cstring>

#include "postal/Search.h"
#include "postal/StoreImage.h"

namespace kelvora {
namespace {

std::string ImageOf(const RecordStore& store, std::string_view key) {
    std::string image;
    WriteStoreImage(store, key, [&](const void* data, size_t size) {
        image.append(static_cast<const char*>(data), size);
    });
    return image;
}

bool ReadBack(std::string_view image, std::string_view key, RecordStore& store) {
    size_t at = 0;
    return ReadStoreImage(store, key, [&](void* data, size_t size) {
        if (image.size() - at < size) return false;
        std::memcpy(data, image.data() + at, size);
        at += size;
        return true;
    });
}

RecordStore Sample() {
    RecordStore store;
    store.Load(u"1000001 東京都千代田区千代田\r\n\r\n2600013 ちば　中央ﾁﾊﾞ\r\neNd\r\n", "x");
    return store;
}

TEST(StoreImage, ReadsBackTheSameRecordsAndSearches) {
    const RecordStore original = Sample();
    RecordStore copy;
    ASSERT_TRUE(ReadBack(ImageOf(original, "key"), "key", copy));
    ASSERT_EQ(copy.Count(), original.Count());
    for (size_t i = 0; i < original.Count(); ++i) {
        EXPECT_EQ(copy.Record(i), original.Record(i));
        EXPECT_EQ(copy.Normalized(i), original.Normalized(i));
    }
    for (const char16_t* keyword : {u"千代田", u"チバ 中央", u"-", u"100-0001", u"なし"}) {
        const SearchTerms terms = BuildSearchTerms(keyword);
        EXPECT_EQ(FindMatches(copy, terms, [](size_t) {}),
                  FindMatches(original, terms, [](size_t) {}));
    }
}

TEST(StoreImage, RefusesAForeignCutOrDamagedImageAndLeavesTheStoreEmpty) {
    const std::string image = ImageOf(Sample(), "data.csv 100 5");
    RecordStore store;
    EXPECT_FALSE(ReadBack(image, "data.csv 100 6", store)) << "another key";
    EXPECT_EQ(store.Count(), 0u);
    for (size_t size = 0; size < image.size(); size += size < 400 ? 1 : 211) {
        EXPECT_FALSE(ReadBack(image.substr(0, size), "data.csv 100 5", store)) << size;
        EXPECT_EQ(store.Count(), 0u);
    }
    // Every byte of the head (magic, key, sizes, the records), then bytes spread over the filter.
    for (size_t at = 0; at < image.size(); at += at < 400 ? 1 : 211) {
        std::string damaged = image;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        EXPECT_FALSE(ReadBack(damaged, "data.csv 100 5", store)) << "byte " << at;
        EXPECT_EQ(store.Count(), 0u);
    }
}

}  // namespace
}  // namespace kelvora
