#pragma once
// The form's places are pixels at 96 dots per inch (15 twips each); the window works at the
// screen's DPI, where a twip is still 1/1440 inch.
#include <windows.h>

#include "app/FormLayout.h"

namespace kelvora {

struct DeviceScale {
    int dpi = 96;

    int ToDevice(int formPixels) const { return MulDiv(formPixels, dpi, 96); }
    int ToForm(int devicePixels) const { return MulDiv(devicePixels, 96, dpi); }
    int ToTwips(int devicePixels) const { return MulDiv(devicePixels, 1440, dpi); }
    RECT ToDevice(const Rect& place) const {
        return {ToDevice(place.left), ToDevice(place.top), ToDevice(place.left + place.width),
                ToDevice(place.top + place.height)};
    }
    // Font height for CreateFont: negative, in device pixels, from hundredths of a point.
    int FontHeight(int centiPoints) const { return -MulDiv(centiPoints, dpi, 7200); }

    static DeviceScale OfScreen() {
        HDC screen = GetDC(nullptr);
        DeviceScale scale{GetDeviceCaps(screen, LOGPIXELSY)};
        ReleaseDC(nullptr, screen);
        return scale;
    }
};

}  // namespace kelvora
