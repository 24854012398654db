#pragma once
// Reading Japan Post's files: whole-file reads, encoding recognition and line splitting.
#include <filesystem>
#include <string>
#include <string_view>

namespace kelvora {

// The largest input read: Japan Post's largest file (KEN_ALL.CSV, utf_ken_all.csv) is under
// 20 MB, so a file many times that size is not one of its files.
inline constexpr size_t kMaxInputBytes = size_t{256} << 20;

// The bytes of a whole file; throws InputError naming the path when it cannot be read, is not a
// regular file or is larger than kMaxInputBytes.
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

// Replaces the characters whose CP932 form is another character (U+2212 MINUS SIGN becomes
// U+FF0D －, U+301C WAVE DASH U+FF5E ～; also ‖ —, ¢ £ ¬) by that character.
void MapToCp932Forms(std::u16string& text);

void ThrowUndecodableLine(const std::string& sourceName, size_t lineNumber);

// Calls onLine(line, lineNumber) for each non-empty line; LF or CR LF ends a line. Throws
// InputError naming the line when it holds U+FFFD, the mark of bytes that could not be decoded.
template <typename OnLine>
void ForEachInputLine(std::u16string_view text, const std::string& sourceName, OnLine onLine) {
    size_t start = 0;
    size_t lineNumber = 0;
    while (start < text.size()) {
        const size_t lf = text.find(u'\n', start);
        const size_t end = lf == std::u16string_view::npos ? text.size() : lf;
        std::u16string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        ++lineNumber;
        if (line.find(u'\uFFFD') != std::u16string_view::npos) {
            ThrowUndecodableLine(sourceName, lineNumber);
        }
        if (!line.empty()) onLine(line, lineNumber);
        start = end + 1;
    }
}

}  // namespace kelvora
