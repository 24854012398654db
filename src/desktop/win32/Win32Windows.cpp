// Other programs' windows: activation by title, the lookup by title and the copy-data message.
#include <vector>

#include "desktop/AnsiCodec.h"
#include "desktop/WindowTitles.h"
#include "desktop/win32/WideText.h"
#include "desktop/win32/Win32Desktop.h"

namespace kelvora {
namespace {

struct TopLevelWindows {
    std::vector<HWND> windows;
    std::vector<std::u16string> titles;
};

BOOL CALLBACK AddVisibleTitledWindow(HWND window, LPARAM context) {
    auto& found = *reinterpret_cast<TopLevelWindows*>(context);
    const int length = GetWindowTextLengthW(window);
    if (length <= 0 || !IsWindowVisible(window)) return TRUE;
    std::wstring title(length + 1, L'\0');
    title.resize(GetWindowTextW(window, title.data(), length + 1));
    found.windows.push_back(window);
    found.titles.push_back(FromWide(title));
    return TRUE;
}

}  // namespace

bool Win32Desktop::ActivateWindow(const std::u16string& title) {
    TopLevelWindows found;
    EnumWindows(AddVisibleTitledWindow, reinterpret_cast<LPARAM>(&found));
    const auto chosen = ChooseWindowToActivate(found.titles, title);
    if (!chosen) return false;
    // SetForegroundWindow leaves a minimized window minimized, as it should stay.
    SetForegroundWindow(found.windows[*chosen]);
    return true;
}

// An empty title finds no window: FindWindowA would answer with an unrelated untitled one.
WindowId Win32Desktop::FindWindowByTitle(const std::u16string& title) {
    if (title.empty()) return 0;
    const std::string ansi = EncodeAnsi(title);
    return reinterpret_cast<WindowId>(FindWindowA(nullptr, ansi.c_str()));
}

void Win32Desktop::SendCopyDataMessage(WindowId window, std::uint32_t dwData,
                                       const std::string& bytes) {
    COPYDATASTRUCT data{};
    data.dwData = dwData;
    data.cbData = static_cast<DWORD>(bytes.size());
    data.lpData = const_cast<char*>(bytes.data());
    SendMessageA(reinterpret_cast<HWND>(window), WM_COPYDATA, reinterpret_cast<WPARAM>(mainWindow_),
                 reinterpret_cast<LPARAM>(&data));
}

}  // namespace kelvora
