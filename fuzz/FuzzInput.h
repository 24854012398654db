#pragma once
// Helpers shared by the fuzz targets: input bytes as UTF-16 text, and a check that stops the run
// with a message when a property does not hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kelvora::fuzz {

// Every two bytes are one UTF-16 code unit (little-endian); an odd last byte is dropped. Any
// code unit can come out, lone surrogates and NUL included.
inline std::u16string Utf16FromBytes(const std::uint8_t* data, size_t size) {
    std::u16string text(size / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    return text;
}

inline void Require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

}  // namespace kelvora::fuzz
