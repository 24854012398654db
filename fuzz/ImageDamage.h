#pragma once
// Damage of any kind to an image (postal/ArrayImage), as the image fuzz targets read it from
// their input: up to eight bytes to change anywhere (head, arrays, checksums), and whether the
// head's checksum is then made right again, as a forger would.
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "postal/ArrayImage.h"

namespace kelvora::fuzz {

class ImageDamage {
public:
    // The damage the input starts with; nothing when the input is too short for it.
    static std::optional<ImageDamage> Read(const std::uint8_t* data, size_t size) {
        if (size < 2) return std::nullopt;
        const size_t changes = data[0] % 9;
        if (size < 1 + 5 * changes) return std::nullopt;
        return ImageDamage(data, changes);
    }

    // How many bytes of the input the damage takes; the rest describes what the image holds.
    size_t InputSize() const { return 1 + 5 * changes_; }

    // Does the damage to the image made for key, in memory aligned as a mapped file is.
    void Do(std::string_view image, std::string_view key) {
        std::string bytes(image);
        for (size_t i = 0; i < changes_; ++i) {
            std::uint32_t at;
            std::memcpy(&at, data_ + 1 + 5 * i, sizeof at);
            bytes[at % bytes.size()] =
                static_cast<char>(bytes[at % bytes.size()] ^ data_[1 + 5 * i + 4]);
        }
        memory_.assign(bytes.size() / 8 + 1, 0);
        std::memcpy(memory_.data(), bytes.data(), bytes.size());
        size_ = bytes.size();
        const bool forgeHead = (data_[0] & 0x80) != 0;
        forged_ = false;
        if (forgeHead && size_ >= sizeof(ArrayImageHead)) {
            ArrayImageHead head;
            std::memcpy(&head, memory_.data(), sizeof head);
            if (head.keySize == key.size()) {
                head.headSum = ArrayImageHeadSum(head, key);
                std::memcpy(memory_.data(), &head, sizeof head);
                forged_ = true;
            }
        }
    }

    // The damaged image, once Do has made it.
    std::span<const unsigned char> Image() const {
        return {reinterpret_cast<const unsigned char*>(memory_.data()), size_};
    }
    // Whether its head carries the checksum it must, made right again after the damage.
    bool Forged() const { return forged_; }

private:
    ImageDamage(const std::uint8_t* data, size_t changes) : data_(data), changes_(changes) {}

    const std::uint8_t* data_;
    size_t changes_;
    std::vector<std::uint64_t> memory_;
    size_t size_ = 0;
    bool forged_ = false;
};

}  // namespace kelvora::fuzz
