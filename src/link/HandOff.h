#pragma once
// What the close sequence hands to a calling program: the file "rvtC.sys" and the payload of the
// copy-data message.
#include <string>
#include <string_view>

namespace kelvora {

inline constexpr std::u16string_view kHandOffFileName = u"rvtC.sys";
inline constexpr std::u16string_view kCopyDataPayload = u"120_1";
inline constexpr unsigned kCopyDataId = 0;  // dwData

// Three lines: the clipboard text, the address (or ""), and an empty line.
std::u16string HandOffText(std::u16string_view clipboardText, std::u16string_view address);

// The text in the system code page followed by its NUL byte, all of it sent (for the payload,
// cbData is 6).
std::string CopyDataBytes(std::u16string_view text);

}  // namespace kelvora
