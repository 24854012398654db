// The clipboard as CF_TEXT in the system code page.
#include <cstring>

#include "desktop/AnsiCodec.h"
#include "desktop/win32/WideText.h"
#include "desktop/win32/Win32Desktop.h"

namespace kelvora {
namespace {

// Another program may hold the clipboard for a moment (clipboard viewers and managers open it
// after every change), so opening is tried for a short while before it counts as a failure.
constexpr int kOpenAttempts = 20;
constexpr DWORD kOpenRetryMilliseconds = 25;

// Open for the length of one operation.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) {
        for (int attempt = 1; !OpenClipboard(owner); ++attempt) {
            if (attempt == kOpenAttempts) {
                throw ServiceError(
                    LastErrorReport("cannot open the clipboard (held by another program)"));
            }
            Sleep(kOpenRetryMilliseconds);
        }
    }
    ~OpenedClipboard() { CloseClipboard(); }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;

    void Empty() {
        if (!EmptyClipboard()) throw ServiceError(LastErrorReport("cannot empty the clipboard"));
    }
};

}  // namespace

void Win32Desktop::ClipboardClear() { OpenedClipboard(mainWindow_).Empty(); }

void Win32Desktop::ClipboardSetText(const std::u16string& text) {
    const std::string bytes = EncodeAnsi(text);
    OpenedClipboard clipboard(mainWindow_);
    clipboard.Empty();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    if (memory == nullptr) throw ServiceError(LastErrorReport("cannot allocate clipboard text"));
    auto* target = static_cast<char*>(GlobalLock(memory));
    std::memcpy(target, bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(memory);
    if (SetClipboardData(CF_TEXT, memory) == nullptr) {
        const std::string report = LastErrorReport("cannot put text on the clipboard");
        GlobalFree(memory);
        throw ServiceError(report);
    }
}

std::u16string Win32Desktop::ClipboardGetText() {
    OpenedClipboard clipboard(mainWindow_);
    HANDLE memory = GetClipboardData(CF_TEXT);
    if (memory == nullptr) return u"";
    const auto* bytes = static_cast<const char*>(GlobalLock(memory));
    if (bytes == nullptr) return u"";
    const std::string text(bytes, strnlen(bytes, GlobalSize(memory)));
    GlobalUnlock(memory);
    return DecodeAnsi(text);
}

}  // namespace kelvora
