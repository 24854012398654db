#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "AlignedImage.h"
#include "postal/ArrayImage.h"
#include "postal/Search.h"
#include "postal/StoreImage.h"

namespace kelvora {
namespace {

// An image in memory aligned as a mapped file is.
class Image : public test::AlignedImage {
public:
    Image(const RecordStore& store, std::string_view key)
        : AlignedImage([&](const auto& write) { WriteStoreImage(store, key, write); }) {}
    ArrayImageHead Head() {
        ArrayImageHead head;
        std::memcpy(&head, data(), sizeof head);
        return head;
    }
    // Writes the head back with the checksum it must carry, as a forger would.
    void SetHead(ArrayImageHead head, std::string_view key) {
        head.headSum = ArrayImageHeadSum(head, key);
        std::memcpy(data(), &head, sizeof head);
    }
};

RecordStore Sample() {
    RecordStore store;
    std::u16string text;
    for (int i = 0; i < 40; ++i) {
        text += u"10000" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) +
                u"1 東京都千代田区千代田" + std::u16string(1, static_cast<char16_t>(u'あ' + i)) +
                u"\r\n\r\n2600013 ちば　中央ﾁﾊﾞ\r\n";
    }
    store.Load(text + u"eNd\r\n", "x");
    return store;
}

const char16_t* const kKeywords[] = {u"千代田",   u"チバ 中央", u"-",
                                     u"100-0001", u"なし",      u"千代田区千代田い"};

std::vector<std::vector<std::uint32_t>> SearchAll(const RecordStore& store) {
    std::vector<std::vector<std::uint32_t>> results;
    for (const char16_t* keyword : kKeywords) {
        results.push_back(FindMatches(store, BuildSearchTerms(keyword), [](size_t) {}));
    }
    return results;
}

std::optional<RecordStore> Open(Image& image, std::string_view key,
                                std::function<RecordStore()> reload = nullptr) {
    return OpenStoreImage(image.Bytes(), nullptr, key, std::move(reload));
}

TEST(StoreImage, UsedInPlaceItHoldsTheSameRecordsAndFindsTheSame) {
    const RecordStore original = Sample();
    Image image(original, "key");
    const std::optional<RecordStore> copy = Open(image, "key");
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->Count(), original.Count());
    for (size_t i = 0; i < original.Count(); ++i) {
        EXPECT_EQ(copy->Record(i), original.Record(i));
        EXPECT_EQ(copy->Normalized(i), original.Normalized(i));
    }
    EXPECT_EQ(SearchAll(*copy), SearchAll(original));
    EXPECT_EQ(StoreImageKey(image.Bytes()), "key");
}

TEST(StoreImage, RefusesAForeignCutOrDamagedHead) {
    Image image(Sample(), "data.csv 100 5");
    const std::string whole(reinterpret_cast<const char*>(image.data()), image.size());
    EXPECT_FALSE(Open(image, "data.csv 100 6")) << "another key";
    for (size_t size = 0; size < whole.size(); size += size < 400 ? 1 : 211) {
        Image cut = image;
        cut.Assign(whole.substr(0, size));
        EXPECT_FALSE(Open(cut, "data.csv 100 5")) << size;
        EXPECT_EQ(StoreImageKey(cut.Bytes()), "") << size;
    }
    // Every bit of the head and the key.
    for (size_t bit = 0; bit < 8 * (sizeof(ArrayImageHead) + 14); ++bit) {
        Image damaged = image;
        damaged.data()[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
        EXPECT_FALSE(Open(damaged, "data.csv 100 5")) << "bit " << bit;
    }
}

// A head whose checksum is right but whose sizes are not: each number in it in turn set to values
// far beyond the image, which must be refused before anything is reserved or read.
TEST(StoreImage, RefusesAHeadWhoseSizesExceedTheImage) {
    Image image(Sample(), "key");
    const ArrayImageHead head = image.Head();
    const size_t numbers = (offsetof(ArrayImageHead, headSum) - sizeof head.magic) / 8;
    for (size_t number = 0; number < numbers; ++number) {
        for (const std::uint64_t value :
             {std::numeric_limits<std::uint64_t>::max(), std::uint64_t{1} << 62,
              std::uint64_t{1} << 40, std::uint64_t{image.size()} + 64}) {
            ArrayImageHead forged = head;
            std::memcpy(reinterpret_cast<char*>(&forged) + sizeof head.magic + 8 * number, &value,
                        sizeof value);
            Image damaged = image;
            damaged.SetHead(forged, "key");
            EXPECT_FALSE(Open(damaged, "key")) << "number " << number << " = " << value;
        }
    }
}

// A flipped bit anywhere past the head is found where it is read; the records are then taken up
// afresh, and the results are those of the sound store.
TEST(StoreImage, ABitFlipAnywhereNeverChangesAResult) {
    const RecordStore original = Sample();
    const auto expected = SearchAll(original);
    Image image(original, "key");
    const size_t begin = image.Head().dataBegin;
    size_t caught = 0;
    for (size_t bit = 8 * begin; bit < 8 * image.size(); bit += 13) {
        Image damaged = image;
        damaged.data()[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
        size_t reloads = 0;
        const std::optional<RecordStore> store = Open(damaged, "key", [&] {
            ++reloads;
            return original;
        });
        if (bit / 8 >= image.Head().sumsOffset) {
            // The blocks' checksums are checked whole against the head's checksum of them.
            EXPECT_FALSE(store) << "bit " << bit;
            continue;
        }
        ASSERT_TRUE(store) << "the head is sound";
        EXPECT_EQ(SearchAll(*store), expected) << "bit " << bit;
        for (size_t i = 0; i < original.Count(); ++i)
            EXPECT_EQ(store->Record(i), original.Record(i)) << "bit " << bit;
        EXPECT_LE(reloads, 1u);
        caught += reloads;
    }
    EXPECT_GT(caught, 0u);
}

TEST(StoreImage, ADamagedImageWithoutADataFileToGoBackToIsAnError) {
    Image image(Sample(), "key");
    image.data()[image.Head().arrays[4][0]] ^= 1;  // the first offset, which "-" reads
    const std::optional<RecordStore> store = Open(image, "key");
    ASSERT_TRUE(store);
    EXPECT_THROW(FindMatches(*store, BuildSearchTerms(u"-"), [](size_t) {}), DamagedImage);
}

}  // namespace
}  // namespace kelvora
