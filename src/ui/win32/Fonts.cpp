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
    for (int role = 0; role < kFontRoleCount; ++role) {
        const FontDesign& design = kFonts[role];
        fonts_[role] =
            design.face.empty()
                ? CreateFace(UiFace(), scale.FontHeight(design.centipoints), DEFAULT_CHARSET)
                : CreateFace(Wide(FromUtf8(design.face)), scale.FontHeight(design.centipoints),
                             SHIFTJIS_CHARSET);
    }
}

Fonts::~Fonts() {
    for (HFONT font : fonts_) DeleteObject(font);
}

}  // namespace kelvora
