/*
 * Picks what the home-page picture opens. A configured target is used as given; otherwise it
 * builds a file URL to the help file with an #about fragment.
 */
#include "app/HomePage.h"

#include "desktop/AnsiCodec.h"

namespace kelvora {
namespace {

// The bytes copied into the URL unchanged. '/' and ':' are kept so path separators and a drive
// colon stay readable.
bool IsUrlSafe(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/' || c == ':';
}

// file:///home/u/ravto.htm or file:///C:/Tools/ravto.htm, with every other byte of the UTF-8
// path percent-encoded.
std::u16string FileUrl(std::u16string_view path, char16_t separator) {
    std::u16string slashed(path);
    for (char16_t& c : slashed) {
        if (c == separator) c = u'/';
    }
    if (!slashed.starts_with(u'/')) slashed.insert(slashed.begin(), u'/');
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::u16string url = u"file://";
    for (const char byte : ToUtf8(slashed)) {
        const auto c = static_cast<unsigned char>(byte);
        if (IsUrlSafe(c)) {
            url += static_cast<char16_t>(c);
        } else {
            // Every other UTF-8 byte becomes %XX in upper-case hex: a space (0x20) becomes %20.
            url += {u'%', static_cast<char16_t>(kHex[c >> 4]), static_cast<char16_t>(kHex[c & 15])};
        }
    }
    return url;
}

}  // namespace

std::u16string HomePageTarget(std::u16string_view configured, std::u16string_view helpFile,
                              char16_t separator) {
    if (!configured.empty()) return std::u16string(configured);
    return FileUrl(helpFile, separator) + u"#about";
}

}  // namespace kelvora
