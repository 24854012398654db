#pragma once
// An image file's bytes in memory, aligned as a mapped file is, for the tests of images used in
// place.
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora::test {

class AlignedImage {
public:
    // The bytes that write hands to its sink, one piece after another.
    explicit AlignedImage(
        const std::function<void(const std::function<void(const void*, size_t)>&)>& write) {
        std::string bytes;
        write([&](const void* data, size_t size) {
            bytes.append(static_cast<const char*>(data), size);
        });
        Assign(bytes);
    }
    void Assign(std::string_view bytes) {
        words_.assign(bytes.size() / 8 + 1, 0);
        std::memcpy(words_.data(), bytes.data(), bytes.size());
        size_ = bytes.size();
    }
    unsigned char* data() { return reinterpret_cast<unsigned char*>(words_.data()); }
    size_t size() const { return size_; }
    std::span<const unsigned char> Bytes() { return {data(), size_}; }

private:
    std::vector<std::uint64_t> words_;
    size_t size_ = 0;
};

}  // namespace kelvora::test
