/*
 * Packs a copy-data payload into 20-byte client-message blocks that the sender sends in order. The
 * first block starts with a 12-byte header: the sender window, dwData and the total byte count,
 * each as a little-endian 32-bit number. The first 8 payload bytes follow the header, and each
 * further block carries up to 20 more bytes.
 */
#include "desktop/x11/CopyDataMessage.h"

#include <algorithm>

namespace kelvora {
namespace {

// Three 32-bit header fields, which leaves 8 payload bytes in the first block.
constexpr size_t kHeaderBytes = 12;

// Least significant byte first: 0x01020304 written at offset 4 fills bytes 4..7 with 04 03 02 01.
void PutLittleEndian(ClientMessageData& data, size_t at, std::uint32_t value) {
    for (size_t i = 0; i < 4; ++i) data[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<ClientMessageData> EncodeCopyData(std::uint32_t senderWindow, std::uint32_t dwData,
                                              const std::string& bytes) {
    std::vector<ClientMessageData> messages(1, ClientMessageData{});
    PutLittleEndian(messages[0], 0, senderWindow);
    PutLittleEndian(messages[0], 4, dwData);
    PutLittleEndian(messages[0], 8, static_cast<std::uint32_t>(bytes.size()));
    // A 30-byte payload gives three blocks: 8 bytes here, then 20, then 2 followed by zeros. An
    // empty payload gives a single block whose count is 0.
    size_t sent = std::min(bytes.size(), messages[0].size() - kHeaderBytes);
    std::copy_n(bytes.begin(), sent, messages[0].begin() + kHeaderBytes);
    while (sent < bytes.size()) {
        ClientMessageData more{};
        const size_t count = std::min(bytes.size() - sent, more.size());
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(sent), count, more.begin());
        messages.push_back(more);
        sent += count;
    }
    return messages;
}

}  // namespace kelvora
