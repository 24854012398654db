#pragma once
// Paints the controls that have no window of their own (labels, pictures and the hover
// highlight) on the form's surface, back to front, as the form model holds them.
#include <windows.h>

#include "app/MainForm.h"
#include "ui/win32/Artwork.h"
#include "ui/win32/DeviceScale.h"
#include "ui/win32/Fonts.h"

namespace kelvora {

struct SurfaceContext {
    const MainForm& form;
    const Fonts& fonts;
    const DeviceScale& scale;
    Artwork& artwork;
};

void PaintSurface(HDC dc, const RECT& client, const SurfaceContext& context);

// The surface control under a point of the client area, front to back, or Form1 when none.
ControlId SurfaceControlAt(POINT point, const MainForm& form, const DeviceScale& scale);

COLORREF ToColorRef(std::int32_t rgb);

}  // namespace kelvora
