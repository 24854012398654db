// kelvora.exe: the lookup tool's window.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "ui/win32/MainWindow.h"
#include "ui/win32/WindowDesktop.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // The pictures are decoded with the imaging component, a COM library.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int status = 0;
    {
        kelvora::WindowDesktop desktop;
        kelvora::MainWindow window(instance, desktop);
        status = window.Run();
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return status;
}
