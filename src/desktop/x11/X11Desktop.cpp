/*
 * Provides the desktop services over one X11Windows connection, with senderWindow_ as the gate:
 * until a front-end sets it, lookups find nothing and no message goes out. Title lookups list the
 * top-level windows and pass their titles to shared matchers. The index a matcher returns is then
 * mapped back to its window. Clipboard helpers ask the X server about the CLIPBOARD owner, and
 * KeepTextAfterExit hands leftover text to a keeper process.
 */
#include "desktop/x11/X11Desktop.h"

#include <cstdio>
#include <vector>

#include "desktop/AnsiCodec.h"
#include "desktop/WindowTitles.h"
#include "desktop/x11/ClipboardKeeper.h"

namespace kelvora {
namespace {

// How long the close sequence waits for a caller to handle the copy-data message.
constexpr int kCopyDataTimeoutMs = 5000;
// How long another program that owns the clipboard has to hand over its text.
constexpr int kClipboardTimeoutMs = 1000;

// The titles keep the order of windows, so an index chosen among them selects windows[index].
std::vector<std::u16string> Titles(const std::vector<X11Windows::TopLevel>& windows) {
    std::vector<std::u16string> titles;
    for (const auto& window : windows) titles.push_back(window.title);
    return titles;
}

}  // namespace

std::u16string X11Desktop::ClipboardTextOfOtherOwner() {
    // ClipboardText gives nullopt only when the owner did not answer in time. A clipboard with no
    // owner or no text comes back as "".
    const std::optional<std::string> text = x11_.ClipboardText(kClipboardTimeoutMs);
    if (!text) {
        throw ServiceError(
            "cannot open the clipboard: the program that holds it did not answer "
            "within a second");
    }
    return FromUtf8(*text);
}

bool X11Desktop::MainWindowOwnsClipboard() {
    // senderWindow_ is called on every use, so an X11 window that is assigned late is still seen.
    return senderWindow_ && x11_.ClipboardOwnedByClientOf(senderWindow_());
}

void X11Desktop::SendServerTimeToMainWindow() {
    if (senderWindow_) x11_.SendServerTime(senderWindow_());
}

bool X11Desktop::ActivateWindow(const std::u16string& title) {
    if (!senderWindow_) return false;
    const auto windows = x11_.TopLevelWindows();
    const auto chosen = ChooseWindowToActivate(Titles(windows), title);
    if (!chosen) return false;
    x11_.Activate(windows[*chosen].window);
    return true;
}

WindowId X11Desktop::FindWindowByTitle(const std::u16string& title) {
    if (!senderWindow_) return 0;
    const auto windows = x11_.TopLevelWindows();
    const auto found = FindTitleIgnoringCase(Titles(windows), title);
    return found ? windows[*found].window : 0;
}

void X11Desktop::SendCopyDataMessage(WindowId window, std::uint32_t dwData,
                                     const std::string& bytes) {
    if (!senderWindow_) return;
    x11_.SendCopyData(window, senderWindow_(), dwData, bytes, kCopyDataTimeoutMs);
}

void X11Desktop::KeepTextAfterExit(const std::string& text) {
    // Empty text needs no keeper. A running clipboard manager takes the text over itself, so none
    // is started then either.
    if (!senderWindow_ || text.empty() || x11_.ClipboardManagerRunning()) return;
    std::string failure;
    // A failure is only reported on standard error; the program goes on ending normally.
    if (!StartClipboardKeeper(text, &failure)) {
        std::fprintf(stderr,
                     "kelvora: the picked text stays on the clipboard only while the tool "
                     "runs: %s\n",
                     failure.c_str());
    }
}

}  // namespace kelvora
