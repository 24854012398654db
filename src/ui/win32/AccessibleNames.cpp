/*
 * Sets each control's accessible name and description through the system's annotation service. The
 * service is created once per object and released with it; without it, Describe does nothing.
 */
#include "ui/win32/AccessibleNames.h"

#include <initguid.h>  // defines the property ids of oleacc.h here
#include <oleacc.h>

#include "desktop/win32/WideText.h"

namespace kelvora {

AccessibleNames::AccessibleNames() {
    void* services = nullptr;
    // On failure services_ stays null, and every later Describe call returns at once.
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IAccPropServices, &services))) {
        services_ = static_cast<IAccPropServices*>(services);
    }
}

AccessibleNames::~AccessibleNames() {
    if (services_ != nullptr) services_->Release();
}

void AccessibleNames::Describe(HWND control, ControlId id) {
    if (services_ == nullptr || control == nullptr) return;
    const AccessibleText& text = Accessible(id);
    // Both strings annotate the control's own client object (CHILDID_SELF), not any of its
    // children.
    services_->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME,
                              Wide(text.name).c_str());
    services_->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                              Wide(text.description).c_str());
}

}  // namespace kelvora
