#pragma once
// Reading Japan Post's files: files read in pieces, encoding recognition and line splitting.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "prepare/InputPieces.h"

namespace kelvora {

// The largest input read: Japan Post's largest file (KEN_ALL.CSV, utf_ken_all.csv) is under
// 20 MB, so a file many times that size is not one of its files.
inline constexpr size_t kMaxInputBytes = size_t{256} << 20;

// The longest line read: Japan Post's lines are under 1 KB.
inline constexpr size_t kMaxInputLineBytes = size_t{64} << 10;

// A file read in pieces. Throws InputError naming the path when it is not a regular file, cannot
// be opened or read, or holds more than kMaxInputBytes.
class FilePieces final : public InputPieces {
public:
    explicit FilePieces(const std::filesystem::path& path);
    std::string_view Next() override;
    // The first piece, which the next call of Next gives again.
    std::string_view Head();

private:
    [[noreturn]] void ThrowTooLarge() const;

    std::filesystem::path path_;
    std::ifstream in_;
    std::string piece_;
    size_t total_ = 0;
    bool headHeld_ = false;
};

// The bytes of a whole file, with FilePieces's errors.
std::string ReadInputBytes(const std::filesystem::path& path);

// A path from UTF-8 text (the command-line program's arguments are UTF-8 on every platform), and a
// path as UTF-8 text for messages.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string DisplayName(const std::filesystem::path& path);

// UTF-8 (with or without a byte-order mark) when the bytes are valid UTF-8, otherwise CP932.
// KEN_ALL.CSV is CP932 and utf_ken_all.csv UTF-8; a CP932 file with kana or kanji is never
// valid UTF-8. Bytes that are not CP932 decode to U+FFFD.
// UTF-8 text is brought to CP932's forms (MapToCp932Forms), so that KEN_ALL.CSV and
// utf_ken_all.csv give the same records.
std::u16string DecodeJapanPostText(std::string_view bytes);
// The bytes (without a byte-order mark) as UTF-8 or as CP932, as DecodeJapanPostText decodes them.
std::u16string DecodeInputBytes(std::string_view bytes, bool utf8);

// Replaces the characters whose CP932 form is another character (U+2212 MINUS SIGN becomes
// U+FF0D －, U+301C WAVE DASH U+FF5E ～; also ‖ —, ¢ £ ¬) by that character.
void MapToCp932Forms(std::u16string& text);

// Called with each non-empty line of an input and its number, from 1.
using InputLineVisitor = std::function<void(std::u16string_view line, size_t lineNumber)>;

// Gives onLine the line without its CR unless it is empty. Throws InputError naming the line
// when it holds U+FFFD, the mark of bytes that could not be decoded.
void VisitInputLine(std::u16string_view line, size_t lineNumber, const std::string& sourceName,
                    const InputLineVisitor& onLine);

// Calls onLine for each non-empty line of decoded text; LF or CR LF ends a line (VisitInputLine).
void ForEachInputLine(std::u16string_view text, const std::string& sourceName,
                      const InputLineVisitor& onLine);

// Calls onLine for each non-empty line of the input that open() streams, decoded as
// DecodeJapanPostText decodes the whole input, holding one line at a time: the input is read
// twice, first to tell its encoding, then to decode it line by line. Throws InputError naming the
// line (sourceName) that is longer than kMaxInputLineBytes or cannot be decoded.
void ForEachStreamedLine(const std::function<std::unique_ptr<InputPieces>()>& open,
                         const std::string& sourceName, const InputLineVisitor& onLine);

}  // namespace kelvora
