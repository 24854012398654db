#pragma once
// The three 48 x 48 pictures, stored as PNG resources named by their artwork stem and decoded
// with the Windows Imaging Component into premultiplied 32-bit bitmaps for AlphaBlend.
#include <windows.h>

#include <string_view>

#include "app/FormLayout.h"

namespace kelvora {

class Artwork {
public:
    Artwork() = default;
    ~Artwork();
    Artwork(const Artwork&) = delete;
    Artwork& operator=(const Artwork&) = delete;

    // Loads the picture of that stem once; nullptr when the resource is missing or undecodable.
    HBITMAP Picture(std::string_view stem);

private:
    struct Entry {
        std::string_view stem;
        HBITMAP bitmap;
    };
    Entry entries_[kImageCount] = {};
    int count_ = 0;
};

}  // namespace kelvora
