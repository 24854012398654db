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

// Where a system lacks "ＭＳ Ｐゴシック", the proportional Japanese face a Japanese user would
// expect in its place: MS UI Gothic (the same design and widths, in the same font file),
// then the UI faces of later Windows versions, Meiryo UI and Yu Gothic UI (narrow enough for the
// captions), then IPA P Gothic (the metrics of "ＭＳ Ｐゴシック"; what Wine and Linux systems
// have). Faces are looked up by their Japanese and their English names.
constexpr const wchar_t* kGothicSubstitutes[] = {
    L"MS PGothic", L"MS UI Gothic", L"Meiryo UI", L"Yu Gothic UI", L"IPAPGothic", L"IPA Pゴシック",
};

int CALLBACK NoteProportional(const LOGFONTW*, const TEXTMETRICW* metrics, DWORD, LPARAM found) {
    // The bit set means a variable pitch.
    if ((metrics->tmPitchAndFamily & TMPF_FIXED_PITCH) != 0) *reinterpret_cast<bool*>(found) = true;
    return 1;
}

bool ProportionalJapaneseFaceInstalled(HDC screen, const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = SHIFTJIS_CHARSET;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(screen, &wanted, NoteProportional, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// The named face where installed, else the first substitute installed; the named face (which the
// system then maps as it can) when none is.
std::wstring InstalledFace(std::string_view face) {
    const std::wstring named = Wide(FromUtf8(face));
    HDC screen = GetDC(nullptr);
    std::wstring chosen = named;
    if (!ProportionalJapaneseFaceInstalled(screen, named)) {
        for (const wchar_t* substitute : kGothicSubstitutes) {
            if (ProportionalJapaneseFaceInstalled(screen, substitute)) {
                chosen = substitute;
                break;
            }
        }
    }
    ReleaseDC(nullptr, screen);
    return chosen;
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
                : CreateFace(InstalledFace(design.face), scale.FontHeight(design.centipoints),
                             SHIFTJIS_CHARSET);
    }
}

Fonts::~Fonts() {
    for (HFONT font : fonts_) DeleteObject(font);
}

}  // namespace kelvora
