#pragma once
// Tells assistive technology (screen readers, through Microsoft Active Accessibility) each child
// window's name and description from the control table, by annotating the control's own
// accessible object (IAccPropServices). The controls keep their texts.
#include <windows.h>

#include "app/FormLayout.h"

struct IAccPropServices;

namespace kelvora {

class AccessibleNames {
public:
    AccessibleNames();
    ~AccessibleNames();
    AccessibleNames(const AccessibleNames&) = delete;
    AccessibleNames& operator=(const AccessibleNames&) = delete;

    // Nothing happens where the system has no annotation service.
    void Describe(HWND control, ControlId id);

private:
    IAccPropServices* services_ = nullptr;
};

}  // namespace kelvora
