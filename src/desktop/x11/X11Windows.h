#pragma once
// Other programs' windows on an X11 display: listing top-level windows with their titles,
// activating one, and sending one the copy-data message. Uses a connection of its own, opened on
// first use from $DISPLAY; without a display every call finds nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;
union _XEvent;

namespace kelvora {

class X11Windows {
public:
    struct TopLevel {
        unsigned long window;
        std::u16string title;  // _NET_WM_NAME, else WM_NAME
    };

    X11Windows() = default;
    ~X11Windows();
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    // True when the display ($DISPLAY) accepts this connection.
    bool HasDisplay() { return Open(); }

    // The managed windows (_NET_CLIENT_LIST) where a window manager lists them, else the
    // mapped children of the root window that carry a title.
    std::vector<TopLevel> TopLevelWindows();
    // Asks the window manager to activate the window (_NET_ACTIVE_WINDOW); without one, raises
    // it and gives it the input focus. A minimized window is left as it is.
    void Activate(unsigned long window);
    // Sends the copy-data client messages from sender to receiver and waits until the receiver
    // acknowledges them, or timeoutMs passes. False when no acknowledgement came.
    bool SendCopyData(unsigned long receiver, unsigned long sender, std::uint32_t dwData,
                      const std::string& bytes, int timeoutMs);
    // True when the CLIPBOARD selection's owner is a window of the same client (connection) as
    // the window.
    bool ClipboardOwnedByClientOf(unsigned long window);
    // Changes a property of the window, which sends its owner an event with the server's time.
    void SendServerTime(unsigned long window);
    // True when a clipboard manager owns the CLIPBOARD_MANAGER selection.
    bool ClipboardManagerRunning();
    // The CLIPBOARD selection's text (UTF-8), asked of its owner; "" when no program owns it or
    // it holds no text; nothing when the owner does not answer within timeoutMs.
    std::optional<std::string> ClipboardText(int timeoutMs);

private:
    bool Open();
    unsigned long Intern(const char* name);
    std::u16string TitleOf(unsigned long window);
    bool IsMinimized(unsigned long window);
    bool WindowManagerSupports(unsigned long atom);
    // Handles the connection's events until wanted returns true for one (true) or timeoutMs
    // passes (false).
    bool WaitForEvent(int timeoutMs, const std::function<bool(const _XEvent&)>& wanted);

    _XDisplay* display_ = nullptr;
    bool triedToOpen_ = false;
    unsigned long requestor_ = 0;  // an unmapped window of ours that receives the clipboard
};

}  // namespace kelvora
