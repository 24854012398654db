/*
 * Converts between UTF-16 and UTF-8 and checks UTF-8. FromUtf8 and IsValidUtf8 share one decoder,
 * ReadUtf8Sequence, so both accept exactly the same byte sequences. Malformed input never throws:
 * an unpaired surrogate becomes U+FFFD on the way out, and each byte that starts no valid sequence
 * becomes one U+FFFD on the way in.
 */
#include "desktop/AnsiCodec.h"

namespace kelvora {

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    // Three bytes is the most one UTF-16 unit needs; a surrogate pair takes four bytes for two
    // units, so this reserve always suffices.
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is later
            // written as F0 9F 98 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

// The code point of the well-formed UTF-8 sequence at text[at], and its length in bytes; a length
// of 0 when the bytes there are not one (a stray or missing continuation byte, an overlong form,
// a surrogate or a value past U+10FFFF).
struct Utf8Sequence {
    char32_t codePoint;
    size_t length;
};

Utf8Sequence ReadUtf8Sequence(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    size_t extra = 0;
    char32_t c = 0;
    // Leads C0 and C1 are left out because they could only start overlong two-byte forms, so
    // two-byte sequences need no overlong check below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return {0, 0};
    }
    // At least extra bytes must follow the lead; a sequence cut off by the end of text fails here.
    if (text.size() - at <= extra) return {0, 0};
    for (size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return {0, 0};
        c = (c << 6) | (next & 0x3F);
    }
    const bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
    // Example: E0 80 80 decodes to 0 and is rejected as overlong; ED A0 80 gives 0xD800 and is
    // rejected as a surrogate; F4 90 80 80 gives 0x110000 and is rejected as too large.
    if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return {0, 0};
    return {c, extra + 1};
}

}  // namespace

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto [c, length] = ReadUtf8Sequence(text, i);
        if (length == 0) {
            out += u'\uFFFD';
            // Only the first byte is skipped, so a valid sequence right after a stray byte is
            // still decoded: "\x80A" gives U+FFFD, then "A".
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // Example: 0x1F600 − 0x10000 = 0xF600 gives the high unit D800 + 0x3D = D83D and the
            // low unit DC00 + 0x200 = DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += length;
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = ReadUtf8Sequence(text, i).length;
        // Empty text counts as valid.
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace kelvora
