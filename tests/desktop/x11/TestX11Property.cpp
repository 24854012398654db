/*
 * Checks the reading of X11 window property replies. LongItems and ByteItems return items only
 * when the type, the format and the item count agree with the data size. PropertyReplySize gives
 * the client-side byte size for a format and count, or 0 for an unknown format or an overflowing
 * size.
 */
#include <gtest/gtest.h>

#include "desktop/x11/X11Property.h"

namespace kelvora {
namespace {

constexpr unsigned long kWindowType = 33;  // XA_WINDOW
constexpr unsigned long kAtomType = 4;     // XA_ATOM

TEST(X11Property, AWindowListOfFormat32GivesItsWindows) {
    const long windows[] = {0x200001, 0x400003};
    // On the client side format 32 items are stored as C longs, so the size is the count times
    // sizeof(long).
    const PropertyReply reply{kWindowType, 32, 2, reinterpret_cast<const unsigned char*>(windows),
                              PropertyReplySize(32, 2)};
    EXPECT_EQ(LongItems(reply, kWindowType), (std::vector<unsigned long>{0x200001, 0x400003}));
    EXPECT_EQ(ByteItems(reply, kWindowType), "") << "not a text";
}

TEST(X11Property, AMalformedReplyCountsAsAbsent) {
    // Forged: the expected type with another format, another type, or more items than bytes.
    const unsigned char bytes[64] = {1, 2, 3, 4, 5, 6, 7, 8};
    const struct {
        const char* name;
        PropertyReply reply;
    } rows[] = {
        {"format 8", {kWindowType, 8, 64, bytes, PropertyReplySize(8, 64)}},
        {"format 16", {kWindowType, 16, 32, bytes, PropertyReplySize(16, 32)}},
        {"format 0", {kWindowType, 0, 64, bytes, 64}},
        {"another type", {kAtomType, 32, 8, bytes, PropertyReplySize(32, 8)}},
        {"no type", {0, 32, 8, bytes, PropertyReplySize(32, 8)}},
        {"items beyond the data", {kWindowType, 32, 9, bytes, sizeof bytes}},
        {"no data", {kWindowType, 32, 8, nullptr, 0}},
    };
    for (const auto& row : rows) {
        // Each malformed reply gives an empty list rather than an error.
        EXPECT_TRUE(LongItems(row.reply, kWindowType).empty()) << row.name;
    }
}

TEST(X11Property, ATextIsReadOnlyFromFormat8) {
    const std::string title = "受注入力";
    const auto* data = reinterpret_cast<const unsigned char*>(title.data());
    const unsigned long utf8 = 300;
    // Only format 8 with the expected type and a count within the data yields the text. Each
    // following line changes one of these and gets an empty string.
    EXPECT_EQ(ByteItems({utf8, 8, title.size(), data, title.size()}, utf8), title);
    EXPECT_EQ(ByteItems({utf8, 16, title.size() / 2, data, title.size()}, utf8), "");
    EXPECT_EQ(ByteItems({utf8, 8, title.size() + 1, data, title.size()}, utf8), "");
    EXPECT_EQ(ByteItems({kAtomType, 8, title.size(), data, title.size()}, utf8), "");
}

TEST(X11Property, ReplySizesFollowTheClientSideLayout) {
    EXPECT_EQ(PropertyReplySize(8, 5), 5u);
    EXPECT_EQ(PropertyReplySize(16, 5), 5 * sizeof(short));
    EXPECT_EQ(PropertyReplySize(32, 5), 5 * sizeof(long));
    // An unsupported format such as 24 gives 0.
    EXPECT_EQ(PropertyReplySize(24, 5), 0u);
    EXPECT_EQ(PropertyReplySize(32, ~0ul), 0u) << "a count that overflows";
}

}  // namespace
}  // namespace kelvora
