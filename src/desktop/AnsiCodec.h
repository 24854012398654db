#pragma once
// Conversions between UTF-16 and the byte encodings the tool's files use. Each platform folder
// implements them with the platform's own converter (glibc iconv, or the Win32 code-page calls).
#include <string>
#include <string_view>

namespace kelvora {

// Code page 932 (Windows' Shift_JIS): what the postal data files of Japan Post use.
// An invalid or truncated byte sequence decodes to U+FFFD; a character without a CP932 form
// encodes as "?".
std::u16string DecodeCp932(std::string_view bytes);
std::string EncodeCp932(std::u16string_view text);

// The system ANSI code page that text files, the clipboard and the copy-data payload use. On
// Windows it is the system's own (932 on Japanese systems); elsewhere CP932 stands in for it.
std::u16string DecodeAnsi(std::string_view bytes);
std::string EncodeAnsi(std::u16string_view text);

// UTF-8, for standard output and error of the command-line program and for toolkits.
std::string ToUtf8(std::u16string_view text);
// An ill-formed sequence decodes to U+FFFD, one for each byte that starts none.
std::u16string FromUtf8(std::string_view text);
// True when the bytes are well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

}  // namespace kelvora
