#include "desktop/x11/X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstring>

#include "desktop/AnsiCodec.h"
#include "desktop/x11/CopyDataMessage.h"

namespace kelvora {
namespace {

// A window property as raw items; empty when the window lacks it.
struct Property {
    std::vector<unsigned char> bytes;
    unsigned long items = 0;
    int format = 0;
};

Property ReadProperty(Display* display, Window window, Atom name, Atom type) {
    Property result;
    Atom actualType = None;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, name, 0, 1 << 20, False, type, &actualType,
                           &result.format, &result.items, &remaining, &data) != Success) {
        return {};
    }
    if (data != nullptr && actualType != None) {
        // Items of format 32 are stored as longs on the client side.
        const size_t itemSize = result.format == 32 ? sizeof(long) : result.format / 8;
        result.bytes.assign(data, data + result.items * itemSize);
    }
    if (data != nullptr) XFree(data);
    return result;
}

std::vector<Window> WindowList(const Property& property) {
    std::vector<Window> windows(property.items);
    for (size_t i = 0; i < windows.size(); ++i) {
        long value = 0;
        std::memcpy(&value, property.bytes.data() + i * sizeof(long), sizeof(long));
        windows[i] = static_cast<Window>(value);
    }
    return windows;
}

// X errors on windows that vanish while we look at them are expected; they must not end us.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

X11Windows::~X11Windows() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

bool X11Windows::Open() {
    if (!triedToOpen_) {
        triedToOpen_ = true;
        display_ = XOpenDisplay(nullptr);
        if (display_ != nullptr) XSetErrorHandler(IgnoreXError);
    }
    return display_ != nullptr;
}

unsigned long X11Windows::Intern(const char* name) { return XInternAtom(display_, name, False); }

std::u16string X11Windows::TitleOf(unsigned long window) {
    const Property netName =
        ReadProperty(display_, window, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"));
    if (!netName.bytes.empty()) {
        return FromUtf8(std::string(netName.bytes.begin(), netName.bytes.end()));
    }
    XTextProperty text{};
    if (XGetWMName(display_, window, &text) == 0 || text.value == nullptr) return u"";
    std::u16string title;
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display_, &text, &list, &count) == Success && count > 0) {
        title = FromUtf8(list[0]);
    }
    if (list != nullptr) XFreeStringList(list);
    XFree(text.value);
    return title;
}

std::vector<X11Windows::TopLevel> X11Windows::TopLevelWindows() {
    if (!Open()) return {};
    const Window root = DefaultRootWindow(display_);
    std::vector<Window> windows =
        WindowList(ReadProperty(display_, root, Intern("_NET_CLIENT_LIST"), XA_WINDOW));
    if (windows.empty()) {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display_, root, &rootReturn, &parent, &children, &count) != 0) {
            for (unsigned int i = 0; i < count; ++i) {
                XWindowAttributes attributes{};
                if (XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
                    attributes.map_state == IsViewable && !attributes.override_redirect) {
                    windows.push_back(children[i]);
                }
            }
        }
        if (children != nullptr) XFree(children);
    }
    std::vector<TopLevel> result;
    for (Window window : windows) {
        std::u16string title = TitleOf(window);
        if (!title.empty()) result.push_back({window, std::move(title)});
    }
    return result;
}

bool X11Windows::IsMinimized(unsigned long window) {
    const Property state = ReadProperty(display_, window, Intern("_NET_WM_STATE"), XA_ATOM);
    const unsigned long hidden = Intern("_NET_WM_STATE_HIDDEN");
    for (Window item : WindowList(state)) {
        if (item == hidden) return true;
    }
    const Property wmState = ReadProperty(display_, window, Intern("WM_STATE"), Intern("WM_STATE"));
    long first = 0;
    if (wmState.bytes.size() >= sizeof(long))
        std::memcpy(&first, wmState.bytes.data(), sizeof(long));
    return first == IconicState;
}

bool X11Windows::WindowManagerSupports(unsigned long atom) {
    const Window root = DefaultRootWindow(display_);
    for (Window item :
         WindowList(ReadProperty(display_, root, Intern("_NET_SUPPORTED"), XA_ATOM))) {
        if (item == atom) return true;
    }
    return false;
}

void X11Windows::Activate(unsigned long window) {
    if (!Open() || IsMinimized(window)) return;
    const unsigned long activeWindow = Intern("_NET_ACTIVE_WINDOW");
    if (WindowManagerSupports(activeWindow)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = activeWindow;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;  // source: a pager, so the manager does not refuse it
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, DefaultRootWindow(display_), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        XRaiseWindow(display_, window);
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    }
    XFlush(display_);
}

bool X11Windows::SendCopyData(unsigned long receiver, unsigned long sender, std::uint32_t dwData,
                              const std::string& bytes, int timeoutMs) {
    if (!Open()) return false;
    const unsigned long done = Intern(kCopyDataDoneAtom);
    XDeleteProperty(display_, sender, done);
    // Event masks are per connection: this one's does not disturb the toolkit's own.
    XSelectInput(display_, sender, PropertyChangeMask);
    const auto messages = EncodeCopyData(static_cast<std::uint32_t>(sender), dwData, bytes);
    for (size_t i = 0; i < messages.size(); ++i) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = receiver;
        event.xclient.message_type = Intern(i == 0 ? kCopyDataAtom : kCopyDataMoreAtom);
        event.xclient.format = 8;
        std::memcpy(event.xclient.data.b, messages[i].data(), messages[i].size());
        XSendEvent(display_, receiver, False, NoEventMask, &event);
    }
    XFlush(display_);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool acknowledged = false;
    while (!acknowledged) {
        while (!acknowledged && XPending(display_) > 0) {
            XEvent event{};
            XNextEvent(display_, &event);
            acknowledged = event.type == PropertyNotify && event.xproperty.window == sender &&
                           event.xproperty.atom == done &&
                           event.xproperty.state == PropertyNewValue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (acknowledged || left.count() <= 0) break;
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
    XSelectInput(display_, sender, NoEventMask);
    XDeleteProperty(display_, sender, done);
    XFlush(display_);
    return acknowledged;
}

bool X11Windows::ClipboardManagerRunning() {
    return Open() && XGetSelectionOwner(display_, Intern("CLIPBOARD_MANAGER")) != None;
}

}  // namespace kelvora
