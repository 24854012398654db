#include <windows.h>

#include <stdexcept>

#include "desktop/AnsiCodec.h"

namespace kelvora {
namespace {

constexpr UINT kCp932 = 932;

// Windows decodes the single bytes that code page 932 leaves undefined, 0x80, 0xA0 and 0xFD to
// 0xFF, to U+0080 and U+F8F0 to U+F8F3 (no two-byte character gives these): they become U+FFFD,
// as they do on every other platform.
void MarkUndefinedCp932Bytes(std::u16string& text) {
    for (char16_t& c : text) {
        if (c == u'\u0080' || (c >= u'\uF8F0' && c <= u'\uF8F3')) c = u'\uFFFD';
    }
}

// MB_ERR_INVALID_CHARS makes a bad sequence fail the whole call, so decoding goes one
// character at a time only when a run fails: the fast path converts the whole text at once.
std::u16string DecodeAsWindowsDoes(UINT codePage, std::string_view bytes) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    std::u16string text(bytes.size(), u'\0');
    const int whole = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size,
                                          reinterpret_cast<wchar_t*>(text.data()), size);
    if (whole > 0) {
        text.resize(whole);
        return text;
    }
    text.clear();
    size_t at = 0;
    while (at < bytes.size()) {
        const bool lead = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[at])) != 0;
        const int length = lead && at + 1 < bytes.size() ? 2 : 1;
        wchar_t unit[2];
        const int got =
            MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data() + at, length, unit, 2);
        if (got > 0) {
            text.append(reinterpret_cast<const char16_t*>(unit), got);
            at += length;
        } else {
            text += u'\uFFFD';
            ++at;  // the next byte may start a valid character of its own
        }
    }
    return text;
}

std::u16string Decode(UINT codePage, std::string_view bytes) {
    std::u16string text = DecodeAsWindowsDoes(codePage, bytes);
    if (codePage == kCp932 || (codePage == CP_ACP && GetACP() == kCp932)) {
        MarkUndefinedCp932Bytes(text);
    }
    return text;
}

// Without best fit, a character the code page lacks becomes "?" instead of a look-alike (é as e).
std::string Encode(UINT codePage, std::u16string_view text) {
    if (text.empty()) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, "?", nullptr);
    if (size <= 0)
        throw std::runtime_error("WideCharToMultiByte failed for code page " +
                                 std::to_string(codePage));
    std::string bytes(size, '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, length, bytes.data(), size, "?",
                        nullptr);
    return bytes;
}

}  // namespace

std::u16string DecodeCp932(std::string_view bytes) { return Decode(kCp932, bytes); }
std::string EncodeCp932(std::u16string_view text) { return Encode(kCp932, text); }
std::u16string DecodeAnsi(std::string_view bytes) { return Decode(CP_ACP, bytes); }
std::string EncodeAnsi(std::u16string_view text) { return Encode(CP_ACP, text); }

}  // namespace kelvora
