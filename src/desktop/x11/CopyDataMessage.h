#pragma once
// The copy-data message as X11 client messages (format 8, 20 data bytes each); the layout is
// described for authors of calling programs in docs/caller-protocol.md.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvora {

inline constexpr const char* kCopyDataAtom = "KELVORA_COPYDATA";
inline constexpr const char* kCopyDataMoreAtom = "KELVORA_COPYDATA_MORE";
// The receiver acknowledges a message by setting this property on the sender's window.
inline constexpr const char* kCopyDataDoneAtom = "KELVORA_COPYDATA_DONE";

using ClientMessageData = std::array<std::uint8_t, 20>;

// The first message: sender window, dwData and cbData as little-endian 32-bit numbers, then the
// first 8 payload bytes; every further message (KELVORA_COPYDATA_MORE) carries 20 more bytes.
// Unused bytes are 0.
std::vector<ClientMessageData> EncodeCopyData(std::uint32_t senderWindow, std::uint32_t dwData,
                                              const std::string& bytes);

}  // namespace kelvora
