#pragma once
// The encodings a spreadsheet's text comes in, how one is decided from the sheet's first bytes,
// and conversions that take the text piece by piece as a stream brings it.
#include <optional>
#include <string>
#include <string_view>

namespace kelvora {

enum class SheetEncoding { Utf8, Cp932, Utf16Le, Utf16Be };

// "UTF-8", "CP932", "UTF-16LE" or "UTF-16BE".
std::string_view SheetEncodingName(SheetEncoding encoding);

struct SheetStart {
    SheetEncoding encoding;
    size_t bomSize;  // the byte-order mark's bytes at the start, 0 when none
};

// A byte-order mark decides (UTF-8, UTF-16LE, UTF-16BE); then given, when the user named one;
// then the lines of start that hold bytes other than ASCII: UTF-8 when at least half of them
// are well-formed UTF-8, else CP932. Text in CP932 is almost never well-formed UTF-8, so a few
// stray bytes in a UTF-8 sheet cannot turn it into CP932. complete: start is the whole sheet
// (otherwise its last, maybe cut, line is not counted).
SheetStart DecideSheetEncoding(std::string_view start, bool complete,
                               std::optional<SheetEncoding> given);

// Decodes text that arrives in pieces: a character cut between two pieces is kept for the
// next. An ill-formed sequence decodes to U+FFFD.
class TextDecoder {
public:
    explicit TextDecoder(SheetEncoding encoding) : encoding_(encoding) {}
    std::u16string Decode(std::string_view piece);
    // What is left of a cut character at the end of the text, decoded (U+FFFD).
    std::u16string Finish();

private:
    SheetEncoding encoding_;
    std::string carry_;
};

// The text in the encoding; a character CP932 lacks becomes "?".
std::string EncodeText(SheetEncoding encoding, std::u16string_view text);
// The byte-order mark of the encoding as a sheet is written in it ("" for CP932).
std::string_view ByteOrderMark(SheetEncoding encoding);

}  // namespace kelvora
