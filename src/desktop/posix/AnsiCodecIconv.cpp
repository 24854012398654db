#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <stdexcept>

#include "desktop/AnsiCodec.h"

namespace kelvora {
namespace {

// One converter per direction, opened on first use; glibc's "CP932" is Microsoft's table
// (～ is U+FF5E, － is U+FF0D), unlike its strict "SHIFT_JIS".
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " +
                                     to);
        }
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts input; on an invalid sequence calls onInvalid(out) and skips inputStep bytes.
    template <typename OnInvalid>
    std::string Run(const char* data, size_t size, size_t inputStep, OnInvalid onInvalid) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.reserve(size * 2);
        char chunk[8192];
        char* in = const_cast<char*>(data);
        size_t inLeft = size;
        while (inLeft > 0) {
            char* outPtr = chunk;
            size_t outLeft = sizeof chunk;
            const size_t result = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
            const int error = errno;
            out.append(chunk, outPtr - chunk);
            if (result != static_cast<size_t>(-1) || error == E2BIG) continue;
            // EILSEQ, or EINVAL for a sequence cut off by the end of the input.
            onInvalid(out);
            const size_t step = inLeft < inputStep ? inLeft : inputStep;
            in += step;
            inLeft -= step;
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t handle_;
};

}  // namespace

std::u16string DecodeCp932(std::string_view bytes) {
    thread_local Converter decoder("UTF-16LE", "CP932");
    // In pieces of about 1 MiB, so that beside the text only a piece's bytes are held, however
    // large the input (a prepared file of hundreds of MiB). A piece ends after a byte below 0x40,
    // which is never the second byte of a character.
    constexpr size_t kPiece = size_t{1} << 20;
    std::u16string text;
    text.reserve(bytes.size());  // never more units than bytes
    while (!bytes.empty()) {
        size_t cut = std::min(bytes.size(), kPiece);
        while (cut < bytes.size() && static_cast<unsigned char>(bytes[cut - 1]) >= 0x40) ++cut;
        const std::string raw = decoder.Run(bytes.data(), cut, 1, [](std::string& out) {
            out += '\xFD';
            out += '\xFF';
        });
        for (size_t i = 0; i + 1 < raw.size(); i += 2) {
            text += static_cast<char16_t>(static_cast<unsigned char>(raw[i]) |
                                          (static_cast<unsigned char>(raw[i + 1]) << 8));
        }
        bytes.remove_prefix(cut);
    }
    return text;
}

std::string EncodeCp932(std::u16string_view text) {
    thread_local Converter encoder("CP932", "UTF-16LE");
    std::string raw(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        raw[2 * i] = static_cast<char>(text[i] & 0xFF);
        raw[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return encoder.Run(raw.data(), raw.size(), 2, [](std::string& out) { out += '?'; });
}

std::u16string DecodeAnsi(std::string_view bytes) { return DecodeCp932(bytes); }
std::string EncodeAnsi(std::u16string_view text) { return EncodeCp932(text); }

}  // namespace kelvora
