/*
 * Paints the controls that have no window of their own (labels, images and shapes placed directly
 * on Form1) onto the form's device context, and finds which of them lies under a point.
 * PaintSurface clears the client area with Form1's background, then walks the layout table from
 * last entry to first, so earlier entries end up on top. For each visible control it converts the
 * model's place to a device rectangle through the scale and draws it by kind. SurfaceControlAt
 * walks the same table forward, so its first hit is the frontmost control. Both only read the form
 * model and never change it.
 */
#include "ui/win32/SurfacePainter.h"

#include "desktop/win32/WideText.h"

namespace kelvora {
namespace {

// Labels, images and shapes are the kinds handled here; every other kind is skipped by both
// painting and hit testing.
bool DrawnOnSurface(ControlKind kind) {
    return kind == ControlKind::Label || kind == ControlKind::Image || kind == ControlKind::Shape;
}

// The brush is created and deleted on each call, so no GDI brush outlives the fill.
void FillWith(HDC dc, const RECT& area, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

void PaintLabel(HDC dc, const ControlDesign& design, const ControlState& state, RECT area,
                const SurfaceContext& context) {
    // A negative colour means "not set": no background fill lets the surface painted below show
    // through, and a negative foreground falls back to the system window-text colour.
    if (design.background >= 0) FillWith(dc, area, ToColorRef(design.background));
    if (design.border) FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Background and border are still drawn when the caption is empty; only the text is skipped.
    if (state.caption.empty()) return;
    SelectObject(dc, context.fonts.Of(design.font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(
        dc, design.foreground >= 0 ? ToColorRef(design.foreground) : GetSysColor(COLOR_WINDOWTEXT));
    // DT_NOPREFIX keeps an ampersand in the caption as plain text rather than turning it into an
    // accelerator underline.
    UINT format = DT_NOPREFIX | (design.align == TextAlign::Right ? DT_RIGHT : DT_LEFT);
    // A label that sizes itself to its text is never cut off; the others wrap inside their box.
    format |= design.autoSize ? DT_SINGLELINE | DT_NOCLIP : DT_WORDBREAK;
    // Shrinks the text box by one pixel on each side so the text does not overdraw the frame drawn
    // above.
    if (design.border) InflateRect(&area, -1, -1);
    const std::wstring text = Wide(state.caption);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
}

void PaintPicture(HDC dc, const ControlDesign& design, const RECT& area, Artwork& artwork) {
    HBITMAP picture = artwork.Picture(design.artwork);
    // A control whose artwork yields no bitmap leaves its area untouched.
    if (picture == nullptr) return;
    BITMAP size{};
    // The bitmap's own size is the source rectangle, so the whole picture is stretched or shrunk
    // to fill the control's area.
    GetObject(picture, sizeof size, &size);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture);
    // With AC_SRC_ALPHA and a constant alpha of 255, AlphaBlend weights each pixel by the bitmap's
    // own per-pixel alpha, which it expects to be premultiplied.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, source, 0,
               0, size.bmWidth, size.bmHeight, blend);
    // The previous bitmap is selected back before DeleteDC; the picture itself is not deleted
    // here.
    SelectObject(source, old);
    DeleteDC(source);
}

// The mask pen ANDs the fill colour into what lies below, so the pictures show through tinted.
void PaintMask(HDC dc, const ControlDesign& design, const RECT& area) {
    HPEN pen = CreatePen(PS_SOLID, 1, ToColorRef(design.foreground));
    HBRUSH brush = CreateSolidBrush(ToColorRef(design.background));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // The previous raster mode is kept and restored right after the rectangle, so later drawing on
    // the same dc copies normally.
    const int oldMode = SetROP2(dc, R2_MASKPEN);
    Rectangle(dc, area.left, area.top, area.right, area.bottom);
    SetROP2(dc, oldMode);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

}  // namespace

// Unpacks a 0xRRGGBB integer; for example 0x336699 gives red 0x33, green 0x66 and blue 0x99, which
// RGB stores as 0x00996633. Bits above the low 24 are dropped.
COLORREF ToColorRef(std::int32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void PaintSurface(HDC dc, const RECT& client, const SurfaceContext& context) {
    // The whole client area is cleared first because the controls cover only parts of it.
    FillWith(dc, client, ToColorRef(Design(ControlId::Form1).background));
    const auto& layout = FormLayout();
    // The table lists the controls front to back; painting goes the other way.
    for (auto design = layout.rbegin(); design != layout.rend(); ++design) {
        // Only controls whose parent is Form1 are painted here; controls inside other containers
        // are skipped.
        if (!DrawnOnSurface(design->kind) || design->parent != ControlId::Form1) continue;
        const ControlState& state = context.form.Control(design->id);
        if (!state.visible) continue;
        const RECT area = context.scale.ToDevice(state.place);
        if (design->kind == ControlKind::Label) {
            PaintLabel(dc, *design, state, area, context);
        } else if (design->kind == ControlKind::Image) {
            PaintPicture(dc, *design, area, context.artwork);
        } else {
            // The only kind left after DrawnOnSurface and the two tests above is Shape.
            PaintMask(dc, *design, area);
        }
    }
}

// Invisible controls are never hit, and because the walk runs in table order the first match is
// the one painted last, that is, on top.
ControlId SurfaceControlAt(POINT point, const MainForm& form, const DeviceScale& scale) {
    for (const ControlDesign& design : FormLayout()) {
        // Shapes take no mouse events; what lies below them gets the move.
        if (design.parent != ControlId::Form1 || design.kind == ControlKind::Shape ||
            !DrawnOnSurface(design.kind)) {
            continue;
        }
        const ControlState& state = form.Control(design.id);
        const RECT area = scale.ToDevice(state.place);
        if (state.visible && PtInRect(&area, point)) return design.id;
    }
    return ControlId::Form1;
}

}  // namespace kelvora
