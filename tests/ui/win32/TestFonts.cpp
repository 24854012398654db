// The window's fonts on the system at hand (Wine has no "ＭＳ Ｐゴシック"): the check boxes'
// captions fit their boxes in a proportional Japanese face.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "app/FormLayout.h"
#include "desktop/AnsiCodec.h"
#include "desktop/win32/WideText.h"
#include "ui/win32/Fonts.h"

namespace kelvora {
namespace {

TEST(Fonts, CheckBoxCaptionsFitTheirBoxesInAProportionalJapaneseFace) {
    if (GetACP() != 932) GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    const DeviceScale scale{96};
    const Fonts fonts(scale);
    HDC screen = GetDC(nullptr);
    for (const ControlDesign& design : FormLayout()) {
        if (design.kind != ControlKind::CheckBox) continue;
        SCOPED_TRACE(std::string(design.name));
        HGDIOBJ old = SelectObject(screen, fonts.Of(design.font));
        TEXTMETRICW metrics{};
        GetTextMetricsW(screen, &metrics);
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(screen, LF_FACESIZE, face);
        EXPECT_NE(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0)
            << "a variable pitch: " << ToUtf8(FromWide(face));
        EXPECT_EQ(metrics.tmCharSet, SHIFTJIS_CHARSET) << ToUtf8(FromWide(face));
        const std::wstring caption = Wide(design.caption);
        SIZE text{};
        GetTextExtentPoint32W(screen, caption.c_str(), static_cast<int>(caption.size()), &text);
        // The box and the gap after it come before the caption.
        const int box = GetSystemMetrics(SM_CXMENUCHECK) + GetSystemMetrics(SM_CXEDGE);
        EXPECT_LE(box + text.cx, scale.ToDevice(design.place.width))
            << ToUtf8(FromWide(face)) << ": " << text.cx << " pixels";
        SelectObject(screen, old);
    }
    ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace kelvora
