/*
 * Reads Japan Post input and turns it into numbered text lines. FilePieces reads a file in 64 KiB
 * pieces, capping both its stated size and the bytes actually read. ForEachByteLine splits any
 * piece stream into LF-ended byte lines and holds only one line. ForEachStreamedLine opens the
 * input twice: the first pass decides UTF-8 or CP932 for the whole input, and the second decodes
 * each line with that choice. Every decoded line, whether streamed or from ForEachInputLine's
 * already-decoded text, goes through VisitInputLine, which drops a CR, rejects U+FFFD and skips
 * empty lines while still counting them.
 */
#include "prepare/InputText.h"

#include "desktop/AnsiCodec.h"
#include "prepare/InputError.h"

namespace kelvora {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kPieceBytes = 65536;

// Calls onLine(bytes, lineNumber) for each line of the stream without its LF (a byte that is
// part of no CP932 or UTF-8 character), the byte-order mark taken off the first.
void ForEachByteLine(InputPieces& stream, const std::string& sourceName,
                     const std::function<void(std::string_view, size_t)>& onLine) {
    std::string line;
    size_t lineNumber = 1;
    const auto Append = [&](std::string_view bytes) {
        // The length is checked before appending, so the held line never exceeds
        // kMaxInputLineBytes. lineNumber is the number of the line still being built.
        if (line.size() + bytes.size() > kMaxInputLineBytes) {
            throw InputError(sourceName, lineNumber,
                             "a line longer than " + std::to_string(kMaxInputLineBytes) +
                                 " bytes; Japan Post's lines are under 1 KB");
        }
        line.append(bytes);
    };
    const auto Deliver = [&] {
        std::string_view bytes = line;
        if (lineNumber == 1 && bytes.starts_with(kByteOrderMark)) {
            bytes.remove_prefix(kByteOrderMark.size());
        }
        // Empty lines are delivered and counted too, so the numbers stay equal to the file's line
        // numbers.
        onLine(bytes, lineNumber++);
        line.clear();
    };
    for (std::string_view piece = stream.Next(); !piece.empty(); piece = stream.Next()) {
        // Searching from the start is correct here because each consumed line is removed from the
        // front of piece.
        for (size_t lf = piece.find('\n'); lf != std::string_view::npos; lf = piece.find('\n')) {
            Append(piece.substr(0, lf));
            Deliver();
            piece.remove_prefix(lf + 1);
        }
        // Bytes after the last LF are carried over and joined with the next piece.
        Append(piece);
    }
    // A last line without an LF is still delivered. A file that ends in an LF gives no extra empty
    // line.
    if (!line.empty()) Deliver();
}

}  // namespace

// A status error is not reported here: a missing path skips both checks and fails at open with
// "cannot open".
FilePieces::FilePieces(const std::filesystem::path& path) : path_(path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw InputError(DisplayName(path) +
                         " is not a regular file (a device, pipe, socket or folder); give a file");
    }
    // If file_size fails, this check is skipped and the running count in Next still bounds the
    // read.
    if (std::filesystem::exists(status) &&
        std::filesystem::file_size(path, error) > kMaxInputBytes && !error) {
        ThrowTooLarge();
    }
    in_.open(path, std::ios::binary);
    if (!in_) throw InputError("cannot open " + DisplayName(path));
}

void FilePieces::ThrowTooLarge() const {
    throw InputError(DisplayName(path_) + " is larger than " +
                     std::to_string(kMaxInputBytes >> 20) +
                     " MiB, far more than any of Japan Post's files");
}

std::string_view FilePieces::Next() {
    // The piece Head read is returned once more, unchanged, because piece_ is not touched in
    // between.
    if (headHeld_) {
        headHeld_ = false;
        return piece_;
    }
    piece_.resize(kPieceBytes);
    in_.read(piece_.data(), static_cast<std::streamsize>(piece_.size()));
    // gcount shrinks the buffer to what was read. At end of file it is 0, and the empty view tells
    // the caller the input is done.
    piece_.resize(static_cast<size_t>(in_.gcount()));
    if (in_.bad()) throw InputError("cannot read " + DisplayName(path_));
    // Counted as read, so that a file that grows while it is read is bounded too.
    total_ += piece_.size();
    if (total_ > kMaxInputBytes) ThrowTooLarge();
    return piece_;
}

std::string_view FilePieces::Head() {
    // Must be the first read; a later call would hold back an arbitrary piece rather than the
    // file's head.
    const std::string_view head = Next();
    headHeld_ = true;
    return head;
}

std::string ReadAllBytes(InputPieces& stream) {
    std::string bytes;
    for (std::string_view piece = stream.Next(); !piece.empty(); piece = stream.Next()) {
        bytes.append(piece);
    }
    return bytes;
}

std::string ReadInputBytes(const std::filesystem::path& path) {
    FilePieces stream(path);
    return ReadAllBytes(stream);
}

std::filesystem::path PathFromUtf8(std::string_view text) {
    // Each byte becomes a char8_t, so the path is built as UTF-8 whatever the process locale.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string DisplayName(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::u16string DecodeJapanPostText(std::string_view bytes) {
    // The mark is removed before the validity test, so it plays no part in choosing the encoding.
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    return DecodeInputBytes(bytes, IsValidUtf8(bytes));
}

std::u16string DecodeInputBytes(std::string_view bytes, bool utf8) {
    if (!utf8) return DecodeCp932(bytes);
    std::u16string text = FromUtf8(bytes);
    MapToCp932Forms(text);
    return text;
}

void MapToCp932Forms(std::u16string& text) {
    // Windows maps these between Unicode and CP932 one way only, where glibc's iconv refuses them:
    // utf_ken_all.csv writes U+2212 and U+301C where KEN_ALL.CSV has － and ～.
    constexpr std::u16string_view kUnicode = u"\u2212\u301C\u2016\u2014\u00A2\u00A3\u00AC";
    constexpr std::u16string_view kCp932 = u"\uFF0D\uFF5E\u2225\u2015\uFFE0\uFFE1\uFFE2";
    static_assert(kUnicode.size() == kCp932.size());
    for (char16_t& c : text) {
        // A character found in kUnicode takes the CP932 form at the same index: U+2212, at index
        // 0, becomes kCp932[0], U+FF0D.
        if (const size_t at = kUnicode.find(c); at != std::u16string_view::npos) c = kCp932[at];
    }
}

void VisitInputLine(std::u16string_view line, size_t lineNumber, const std::string& sourceName,
                    const InputLineVisitor& onLine) {
    // Only one trailing CR is removed, which turns a CR LF ending into a bare line.
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    // A U+FFFD written literally in valid UTF-8 input is rejected the same way as undecodable
    // CP932 bytes.
    if (line.find(u'\uFFFD') != std::u16string_view::npos) {
        throw InputError(sourceName, lineNumber, "bytes that are neither CP932 nor UTF-8 text");
    }
    if (!line.empty()) onLine(line, lineNumber);
}

void ForEachInputLine(std::u16string_view text, const std::string& sourceName,
                      const InputLineVisitor& onLine) {
    size_t start = 0;
    // The counter is incremented before each visit, so lines are numbered from 1. Text ending in
    // an LF leaves start at its size, and no empty extra line is visited.
    size_t lineNumber = 0;
    while (start < text.size()) {
        const size_t lf = text.find(u'\n', start);
        const size_t end = lf == std::u16string_view::npos ? text.size() : lf;
        VisitInputLine(text.substr(start, end - start), ++lineNumber, sourceName, onLine);
        start = end + 1;
    }
}

void ForEachStreamedLine(const std::function<std::unique_ptr<InputPieces>()>& open,
                         const std::string& sourceName, const InputLineVisitor& onLine) {
    // Valid UTF-8 throughout is valid UTF-8 line by line, as an LF is never part of a character.
    bool utf8 = true;
    // Once any line fails the test, utf8 stays false and the later lines are not checked. Each
    // call of open() must give a fresh stream from the start.
    ForEachByteLine(*open(), sourceName,
                    [&](std::string_view line, size_t) { utf8 = utf8 && IsValidUtf8(line); });
    ForEachByteLine(*open(), sourceName, [&](std::string_view line, size_t lineNumber) {
        // The byte pass gives the line numbers, and empty lines are counted there, so these
        // numbers match those of the whole-file decode.
        VisitInputLine(DecodeInputBytes(line, utf8), lineNumber, sourceName, onLine);
    });
}

}  // namespace kelvora
