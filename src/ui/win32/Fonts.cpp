#include "ui/win32/Fonts.h"

#include "desktop/AnsiCodec.h"
#include "desktop/win32/WideText.h"

namespace kelvora {
namespace {

HFONT CreateFace(const std::wstring& face, int height, BYTE charset) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = charset;
    font.lfQuality = DEFAULT_QUALITY;
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

// The face of the system's message font, which stands for the default UI font.
std::wstring UiFace() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        return metrics.lfMessageFont.lfFaceName;
    }
    return L"MS UI Gothic";
}

}  // namespace

Fonts::Fonts(const DeviceScale& scale) {
    const std::wstring gothic = Wide(FromUtf8(kGothicFace));
    fonts_[static_cast<int>(FontRole::UiDefault)] =
        CreateFace(UiFace(), scale.FontHeight(900), DEFAULT_CHARSET);
    fonts_[static_cast<int>(FontRole::Gothic11_25pt)] =
        CreateFace(gothic, scale.FontHeight(1125), SHIFTJIS_CHARSET);
    fonts_[static_cast<int>(FontRole::Gothic12pt)] =
        CreateFace(gothic, scale.FontHeight(1200), SHIFTJIS_CHARSET);
}

Fonts::~Fonts() {
    for (HFONT font : fonts_) DeleteObject(font);
}

}  // namespace kelvora
