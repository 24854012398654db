#include "prepare/InputText.h"

#include <fstream>

#include "desktop/AnsiCodec.h"
#include "prepare/InputError.h"

namespace kelvora {

std::string ReadInputBytes(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw InputError(DisplayName(path) +
                         " is not a regular file (a device, pipe, socket or folder); give a file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError("cannot open " + DisplayName(path));
    // Read in chunks up to the bound, so that a file that grows while it is read cannot either.
    std::string bytes;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        if (bytes.size() + static_cast<size_t>(in.gcount()) > kMaxInputBytes) {
            throw InputError(DisplayName(path) + " is larger than " +
                             std::to_string(kMaxInputBytes >> 20) +
                             " MiB, far more than any of Japan Post's files");
        }
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) throw InputError("cannot read " + DisplayName(path));
    return bytes;
}

std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string DisplayName(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::u16string DecodeJapanPostText(std::string_view bytes) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    if (!IsValidUtf8(bytes)) return DecodeCp932(bytes);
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
        if (const size_t at = kUnicode.find(c); at != std::u16string_view::npos) c = kCp932[at];
    }
}

void ThrowUndecodableLine(const std::string& sourceName, size_t lineNumber) {
    throw InputError(sourceName, lineNumber, "bytes that are neither CP932 nor UTF-8 text");
}

}  // namespace kelvora
