// The part of the X11 services that needs no display: the layout of the copy-data client messages.
#include <gtest/gtest.h>

#include "desktop/x11/CopyDataMessage.h"

namespace kelvora {
namespace {

TEST(CopyDataMessage, TheFirstMessageCarriesTheHeaderAndTheSixPayloadBytes) {
    // The header is three little-endian 32-bit values: 0x04A00007 as 07 00 A0 04, then 0, then the
    // payload length 6. The eight remaining bytes hold the payload followed by zero padding.
    const auto messages = EncodeCopyData(0x04A00007, 0, std::string("120_1\0", 6));
    ASSERT_EQ(messages.size(), 1u);
    const ClientMessageData expected{0x07, 0x00, 0xA0, 0x04, 0,   0,   0,   0, 6, 0,
                                     0,    0,    '1',  '2',  '0', '_', '1', 0, 0, 0};
    EXPECT_EQ(messages[0], expected);
}

TEST(CopyDataMessage, ALongerPayloadContinuesInMessagesOfTwentyBytes) {
    std::string bytes(30, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
    // 30 bytes split as 8 in the first message, 20 in the second and 2 in the third.
    const auto messages = EncodeCopyData(1, 0x01020304, bytes);
    ASSERT_EQ(messages.size(), 3u);
    // Bytes 4 to 7 hold 0x01020304 in little-endian order, and byte 8 holds the total length.
    EXPECT_EQ(messages[0][4], 0x04);
    EXPECT_EQ(messages[0][7], 0x01);
    EXPECT_EQ(messages[0][8], 30);
    EXPECT_EQ(std::string(messages[0].begin() + 12, messages[0].end()), bytes.substr(0, 8));
    EXPECT_EQ(std::string(messages[1].begin(), messages[1].end()), bytes.substr(8, 20));
    EXPECT_EQ(std::string(messages[2].begin(), messages[2].begin() + 2), bytes.substr(28));
    EXPECT_EQ(messages[2][2], 0) << "unused bytes are 0";
}

}  // namespace
}  // namespace kelvora
