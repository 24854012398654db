/*
 * Decodes PNG resources into premultiplied, top-down 32-bit DIB sections and caches them by stem,
 * so each picture is looked up and decoded once. The cache owns the bitmaps and deletes them when
 * it is destroyed. Picture searches the cache first, then the RCDATA resources. DecodePng runs the
 * WIC chain of stream, decoder, first frame and converter, and copies the pixels straight into the
 * section's memory.
 */
#include "ui/win32/Artwork.h"

#include <wincodec.h>

#include <string>

namespace kelvora {
namespace {

// Releases the held interface when it goes out of scope; operator& exposes the raw slot so the
// creating call can fill it.
template <typename T>
struct ComPtr {
    T* p = nullptr;
    ~ComPtr() {
        if (p != nullptr) p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

HBITMAP DecodePng(const void* data, DWORD size) {
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory)))) {
        return nullptr;
    }
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    UINT width = 0, height = 0;
    // The chain stops at the first failing step, and the wrappers release whatever was created up
    // to then.
    if (FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), size)) ||
        FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand,
                                                &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) ||
        FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppPBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&width, &height))) {
        return nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down, as WIC copies rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bitmap == nullptr) return nullptr;
    // Four bytes per pixel and no padding, which is exactly a 32-bit DIB row: a 48-pixel row is
    // 192 bytes, and the whole 48-row picture is 9216 bytes.
    const UINT stride = width * 4;
    if (FAILED(
            converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(pixels)))) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

}  // namespace

Artwork::~Artwork() {
    for (int i = 0; i < count_; ++i) {
        if (entries_[i].bitmap != nullptr) DeleteObject(entries_[i].bitmap);
    }
}

HBITMAP Artwork::Picture(std::string_view stem) {
    for (int i = 0; i < count_; ++i) {
        if (entries_[i].stem == stem) return entries_[i].bitmap;
    }
    HBITMAP bitmap = nullptr;
    const std::string name(stem);
    HRSRC resource = FindResourceA(nullptr, name.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (resource != nullptr) {
        HGLOBAL loaded = LoadResource(nullptr, resource);
        const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
        if (data != nullptr) bitmap = DecodePng(data, SizeofResource(nullptr, resource));
    }
    // A failed load is recorded too, as nullptr, so a missing picture is not searched for again;
    // once kImageCount stems are recorded, any further stem is loaded again on every call.
    if (count_ < kImageCount) entries_[count_++] = {stem, bitmap};
    return bitmap;
}

}  // namespace kelvora
