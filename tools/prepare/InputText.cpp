#include "prepare/InputText.h"

#include <fstream>
#include <iterator>

#include "desktop/AnsiCodec.h"
#include "prepare/InputError.h"

namespace kelvora {
std::string ReadInputBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError("cannot open " + DisplayName(path));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
    return IsValidUtf8(bytes) ? FromUtf8(bytes) : DecodeCp932(bytes);
}

void ThrowUndecodableLine(const std::string& sourceName, size_t lineNumber) {
    throw InputError(sourceName, lineNumber, "bytes that are neither CP932 nor UTF-8 text");
}

}  // namespace kelvora
