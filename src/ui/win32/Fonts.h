#pragma once
// The three fonts of the form: the default UI font at 9 points and "ＭＳ Ｐゴシック" at 11.25 and
// 12 points, regular, with the Japanese character set.
#include <windows.h>

#include "app/FormLayout.h"
#include "ui/win32/DeviceScale.h"

namespace kelvora {

class Fonts {
public:
    explicit Fonts(const DeviceScale& scale);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    HFONT Of(FontRole role) const { return fonts_[static_cast<int>(role)]; }

private:
    HFONT fonts_[3] = {};
};

}  // namespace kelvora
