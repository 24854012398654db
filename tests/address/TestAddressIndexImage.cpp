/*
 * Checks the binary image of an address index. WriteAddressIndexImage writes an index and a key
 * into an aligned buffer, and OpenAddressIndexImage reads it in place, refusing a wrong key or cut
 * bytes. Contents flattens all a reader gets into text: every row field, each place with its rows,
 * and reading search results. That lets an image-read index and a text-parsed one be compared with
 * one string equality. Matchers built on each must also agree. In the bit-flip test the open call
 * gets a reload callback that counts how often a damaged image falls back to the parsed fixture.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "AddressFixture.h"
#include "AlignedImage.h"
#include "address/AddressIndexImage.h"
#include "address/AddressMatcher.h"
#include "address/ReadingSearch.h"
#include "postal/ArrayImage.h"

namespace kelvora {
namespace {

// "index" is only the source name the parser would put in its errors.
AddressIndex Fixture() { return ParseAddressIndex(test::FixtureIndexText(), "index"); }

// An image in memory aligned as a mapped file is.
class Image : public test::AlignedImage {
public:
    // The writer's output is collected through the callback into the aligned buffer the base class
    // holds.
    Image(const AddressIndex& index, std::string_view key)
        : AlignedImage([&](const auto& write) { WriteAddressIndexImage(index, key, write); }) {}
    // The head is copied out with memcpy rather than read through a cast. The result is the byte
    // offset where the image's data begins, which the bit-flip test starts from.
    size_t DataBegin() {
        ArrayImageHead head;
        std::memcpy(&head, data(), sizeof head);
        return static_cast<size_t>(head.dataBegin);
    }
};

std::optional<AddressIndex> Open(Image& image, std::string_view key,
                                 std::function<AddressIndex()> reload = nullptr) {
    // reload stays empty unless a test supplies one; the second argument is passed as nullptr
    // throughout.
    return OpenAddressIndexImage(image.Bytes(), nullptr, key, std::move(reload));
}

// Everything a reader of the index gets from it, as text: the rows' fields, the places and their
// rows, the reading search's and the matcher's results.
std::string Contents(const AddressIndex& index) {
    std::string text;
    for (const AddressRow& row : index.AllRows()) {
        // Appended piece by piece: MinGW's optimiser takes a chain of + for overlapping copies.
        text += std::to_string(row.record);
        text += ' ';
        // The row kind is written as its integer value, so a changed kind shows as a different
        // digit.
        text += std::to_string(static_cast<int>(row.kind));
        for (std::u16string_view field :
             {row.code, row.prefecture, row.city, row.town, row.note, row.prefectureKana,
              row.cityKana, row.townKana, row.office, row.officeKana, row.street}) {
            text += '|';
            text += ToUtf8(field);
        }
        text += '\n';
    }
    for (const AddressPlace& place : index.Places()) {
        for (std::u16string_view name :
             {place.prefecture, place.city, place.prefectureKana, place.cityKana}) {
            text += ToUtf8(name);
            text += '|';
        }
        // Four names each end in '|'; the last is turned into ':' so a place reads
        // "prefecture|city|kana|kana: rows".
        text.back() = ':';
        for (std::uint32_t row : place.rows) {
            text += ' ';
            text += std::to_string(row);
        }
        text += '\n';
    }
    // The last keyword is expected to find nothing, which still adds an empty line, so a spurious
    // hit would show.
    for (std::u16string_view keyword : {u"ちよだ", u"ホンマチ", u"ｷﾀ1ｼﾞｮｳ", u"なし"}) {
        for (std::uint32_t record : RecordsByReading(index, keyword))
            text += std::to_string(record) + " ";
        text += "\n";
    }
    return text;
}

TEST(AddressIndexImage, UsedInPlaceItHoldsWhatTheTextHolds) {
    const AddressIndex original = Fixture();
    Image image(original, "key");
    std::optional<AddressIndex> copy = Open(image, "key");
    ASSERT_TRUE(copy);
    EXPECT_EQ(Contents(*copy), Contents(original));
    // This check proves Contents holds real place data, so the equality above is not two empty
    // strings.
    EXPECT_NE(Contents(original).find("東京都|千代田区|トウキョウト|チヨダク: 5 6 7 8 9 10"),
              std::string::npos)
        << Contents(original);
    EXPECT_EQ(copy->RecordCount(), test::FixtureRows().size());
    EXPECT_EQ(AddressIndexImageKey(image.Bytes()), "key");

    const AddressMatcher fromText(Fixture());
    // The image-read copy is moved into the matcher and not used again.
    const AddressMatcher fromImage(std::move(*copy));
    for (std::u16string_view address :
         {u"東京都千代田区千代田１－１", u"府中市本町1", u"とうきょうとちよだくちよだ",
          u"東京都千代田区丸の内2-7-2 JPタワー 10F", u"京都市中京区釜座通竹屋町下る亀屋町",
          u"東京都千代田区丸の内2-7-2 日本郵便株式会社"}) {
        const AddressMatch a = fromText.Match(address);
        const AddressMatch b = fromImage.Match(address);
        EXPECT_EQ(a.code, b.code) << ToUtf8(address);
        EXPECT_EQ(a.candidates, b.candidates) << ToUtf8(address);
        EXPECT_EQ(a.record, b.record) << ToUtf8(address);
        EXPECT_EQ(a.place, b.place) << ToUtf8(address);
    }
}

TEST(AddressIndexImage, RefusesAForeignOrCutImage) {
    // The keys differ only in their last character, so a key compared by prefix or length alone
    // would pass.
    Image image(Fixture(), "index 100 5");
    const std::string whole(reinterpret_cast<const char*>(image.data()), image.size());
    EXPECT_FALSE(Open(image, "index 100 6")) << "another key";
    // Sizes 0 to 399 are all tried, then every 97th from 400 (497, 594, ...), covering the head
    // byte by byte and the rest sparsely. Sizes stay below the full size.
    for (size_t size = 0; size < whole.size(); size += size < 400 ? 1 : 97) {
        // Copying the image then assigning fewer bytes keeps the buffer aligned as a mapped file
        // is.
        Image cut = image;
        cut.Assign(whole.substr(0, size));
        EXPECT_FALSE(Open(cut, "index 100 5")) << size;
        EXPECT_EQ(AddressIndexImageKey(cut.Bytes()), "") << size;
    }
}

// A flipped bit anywhere past the head is found where it is read; the index is then read
// afresh, and what the readers get is what the sound index gives.
TEST(AddressIndexImage, ABitFlipAnywhereNeverChangesAResult) {
    const std::string expected = Contents(Fixture());
    Image image(Fixture(), "key");
    size_t caught = 0;
    // The step of 29 bits is 5 modulo 8, which shares no factor with 8, so the flipped bit's
    // position within its byte cycles through all eight.
    for (size_t bit = 8 * image.DataBegin(); bit < 8 * image.size(); bit += 29) {
        Image damaged = image;
        damaged.data()[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
        size_t reloads = 0;
        const std::optional<AddressIndex> index = Open(damaged, "key", [&] {
            ++reloads;
            return Fixture();
        });
        if (!index) continue;  // the record count, read at once
        EXPECT_EQ(Contents(*index), expected) << "bit " << bit;
        // Summed over all flips, at least one must have triggered a reload. Otherwise the damage
        // checks were never reached, and equal results would prove nothing.
        caught += reloads;
    }
    EXPECT_GT(caught, 0u);
}

}  // namespace
}  // namespace kelvora
