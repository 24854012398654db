#pragma once
// The fonts of the form as the control table gives them: the system's message face for the
// default UI font, the named face with the Japanese character set.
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
    HFONT fonts_[kFontRoleCount] = {};
};

}  // namespace kelvora
