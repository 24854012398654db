/*
 * Decides a sheet's text encoding from a byte-order mark, the user's choice, or a count of lines
 * that are or are not well-formed UTF-8, and converts text in that encoding piece by piece.
 * TextDecoder's only state is carry_, the bytes of a character cut off at the end of a piece, kept
 * until the next piece completes it; Finish must be called once the text has ended. EncodeText and
 * ByteOrderMark serve the writing side.
 */
#include "ui/cli/SheetText.h"

#include "desktop/AnsiCodec.h"

namespace kelvora {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// CP932 lead bytes: each starts a two-byte character whose second byte may fall in any range.
bool IsCp932Lead(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// How many bytes at the end of text begin a character that the next piece completes.
size_t CutCharacterBytes(SheetEncoding encoding, std::string_view text) {
    switch (encoding) {
        case SheetEncoding::Utf8: {
            for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
                const auto byte = static_cast<unsigned char>(text[text.size() - back]);
                // Continuation bytes are passed over; past three of them the text is taken as
                // complete.
                if ((byte & 0xC0) == 0x80) continue;
                const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
                return length > back ? back : 0;
            }
            return 0;
        }
        case SheetEncoding::Cp932: {
            // Scanned from the start because a trail byte can look like a lead; only a lead left
            // as the last byte is cut.
            size_t at = 0;
            while (at < text.size()) {
                if (!IsCp932Lead(static_cast<unsigned char>(text[at]))) {
                    ++at;
                } else if (at + 1 == text.size()) {
                    return 1;
                } else {
                    at += 2;
                }
            }
            return 0;
        }
        case SheetEncoding::Utf16Le:
        case SheetEncoding::Utf16Be: {
            // An odd last byte is carried; so is a complete last unit that is a high surrogate
            // (D8–DB), whose low half has not come yet.
            size_t cut = text.size() % 2;
            if (text.size() >= cut + 2) {
                const size_t unit = text.size() - cut - 2;
                const auto high = static_cast<unsigned char>(
                    text[encoding == SheetEncoding::Utf16Le ? unit + 1 : unit]);
                if (high >= 0xD8 && high <= 0xDB) cut += 2;
            }
            return cut;
        }
    }
    return 0;
}

std::u16string DecodeUtf16(std::string_view bytes, bool littleEndian) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = static_cast<char16_t>(littleEndian ? first | second << 8 : first << 8 | second);
    }
    // A lone trailing byte becomes one replacement character.
    if (bytes.size() % 2 != 0) text += u'\uFFFD';
    return text;
}

std::string EncodeUtf16(std::u16string_view text, bool littleEndian) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

std::u16string DecodeWhole(SheetEncoding encoding, std::string_view bytes) {
    switch (encoding) {
        case SheetEncoding::Utf8:
            return FromUtf8(bytes);
        case SheetEncoding::Cp932:
            return DecodeCp932(bytes);
        case SheetEncoding::Utf16Le:
            return DecodeUtf16(bytes, true);
        case SheetEncoding::Utf16Be:
            return DecodeUtf16(bytes, false);
    }
    return {};
}

}  // namespace

std::string_view SheetEncodingName(SheetEncoding encoding) {
    switch (encoding) {
        case SheetEncoding::Utf8:
            return "UTF-8";
        case SheetEncoding::Cp932:
            return "CP932";
        case SheetEncoding::Utf16Le:
            return "UTF-16LE";
        case SheetEncoding::Utf16Be:
            return "UTF-16BE";
    }
    return "";
}

// Example, with no BOM or given encoding: among four lines holding non-ASCII bytes, three
// ill-formed as UTF-8 make CP932, while two of each stay UTF-8. A BOM wins over the encoding the
// user named.
SheetStart DecideSheetEncoding(std::string_view start, bool complete,
                               std::optional<SheetEncoding> given) {
    if (start.starts_with(kUtf8Bom)) return {SheetEncoding::Utf8, kUtf8Bom.size()};
    if (start.starts_with(kUtf16LeBom)) return {SheetEncoding::Utf16Le, kUtf16LeBom.size()};
    if (start.starts_with(kUtf16BeBom)) return {SheetEncoding::Utf16Be, kUtf16BeBom.size()};
    if (given) return {*given, 0};
    size_t wellFormed = 0, illFormed = 0;
    for (size_t at = 0; at < start.size();) {
        size_t end = start.find('\n', at);
        // When start is not the whole sheet, a last line without LF may be cut mid-character, so
        // it gets no vote.
        if (end == std::string_view::npos) {
            if (!complete) break;
            end = start.size();
        }
        const std::string_view line = start.substr(at, end - at);
        at = end + 1;
        // Lines of printable ASCII, tab and line ends read the same in both encodings and get no
        // vote.
        if (line.find_first_not_of(
                "\t\n\r !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                "abcdefghijklmnopqrstuvwxyz{|}~") == std::string_view::npos)
            continue;
        ++(IsValidUtf8(line) ? wellFormed : illFormed);
    }
    return {illFormed > wellFormed ? SheetEncoding::Cp932 : SheetEncoding::Utf8, 0};
}

std::u16string TextDecoder::Decode(std::string_view piece) {
    // Earlier leftover bytes go in front of the new piece, so a character split across pieces
    // decodes whole.
    carry_.append(piece);
    const size_t cut = CutCharacterBytes(encoding_, carry_);
    std::u16string text =
        DecodeWhole(encoding_, std::string_view(carry_).substr(0, carry_.size() - cut));
    // Leaves only the cut bytes for the next call.
    carry_.erase(0, carry_.size() - cut);
    return text;
}

std::u16string TextDecoder::Finish() {
    // Leftover bytes, however many, become a single U+FFFD.
    std::u16string text = carry_.empty() ? std::u16string() : std::u16string(1, u'\uFFFD');
    carry_.clear();
    return text;
}

std::string EncodeText(SheetEncoding encoding, std::u16string_view text) {
    switch (encoding) {
        case SheetEncoding::Utf8:
            return ToUtf8(text);
        case SheetEncoding::Cp932:
            return EncodeCp932(text);
        case SheetEncoding::Utf16Le:
            return EncodeUtf16(text, true);
        case SheetEncoding::Utf16Be:
            return EncodeUtf16(text, false);
    }
    return {};
}

std::string_view ByteOrderMark(SheetEncoding encoding) {
    switch (encoding) {
        case SheetEncoding::Utf8:
            return kUtf8Bom;
        case SheetEncoding::Cp932:
            return "";
        case SheetEncoding::Utf16Le:
            return kUtf16LeBom;
        case SheetEncoding::Utf16Be:
            return kUtf16BeBom;
    }
    return "";
}

}  // namespace kelvora
