// Other programs' windows: activation by title, the lookup by title and the copy-data message.
#include "desktop/AnsiCodec.h"
#include "desktop/win32/WideText.h"
#include "desktop/win32/Win32Desktop.h"

namespace kelvora {
namespace {

struct TitleSearch {
    std::wstring title;
    HWND exact = nullptr;
    HWND prefix = nullptr;
};

bool EqualIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

BOOL CALLBACK CompareTitle(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<TitleSearch*>(context);
    const int length = GetWindowTextLengthW(window);
    if (length <= 0 || !IsWindowVisible(window)) return TRUE;
    std::wstring title(length + 1, L'\0');
    title.resize(GetWindowTextW(window, title.data(), length + 1));
    if (EqualIgnoringCase(title, search.title)) {
        search.exact = window;
        return FALSE;
    }
    if (search.prefix == nullptr && title.size() > search.title.size() &&
        EqualIgnoringCase(std::wstring_view(title).substr(0, search.title.size()), search.title)) {
        search.prefix = window;
    }
    return TRUE;
}

}  // namespace

// An empty title would match any window, not the caller; it activates nothing.
bool Win32Desktop::ActivateWindow(const std::u16string& title) {
    if (title.empty()) return false;
    TitleSearch search{Wide(title)};
    EnumWindows(CompareTitle, reinterpret_cast<LPARAM>(&search));
    HWND window = search.exact != nullptr ? search.exact : search.prefix;
    if (window == nullptr) return false;
    // SetForegroundWindow leaves a minimized window minimized, as it should stay.
    SetForegroundWindow(window);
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
