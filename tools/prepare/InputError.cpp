/*
 * Escapes C0, DEL and UTF-8-encoded C1 characters byte by byte. Every other byte, including other
 * multibyte sequences and invalid bytes, is copied unchanged.
 */
#include "prepare/InputError.h"

#include <cstdio>

namespace kelvora {

std::string EscapeControlCharacters(std::string_view utf8) {
    std::string escaped;
    escaped.reserve(utf8.size());
    char code[8];
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        // Writes a single control byte as \xNN, so an escape (0x1B) becomes \x1B.
        if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            escaped += code;
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080 to U+009F
            std::snprintf(code, sizeof code, "\\u%04X", next);
            escaped += code;
            ++i;
        } else {
            escaped += static_cast<char>(byte);
        }
    }
    return escaped;
}

}  // namespace kelvora
