/*
 * Wraps one Xlib connection, opened once on first use, for looking at and talking to other
 * programs' windows. Properties are read through ReadProperty, which hands Xlib's reply to the
 * X11Property parsers. The blocking exchanges, the copy-data acknowledgement and the clipboard
 * answer, share WaitForEvent. It drains queued events and polls the connection's socket until a
 * deadline, and it drops every event it does not want. The requestor window is created at the
 * first clipboard read and destroyed with the connection.
 */
#include "desktop/x11/X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "desktop/AnsiCodec.h"
#include "desktop/x11/ClientIds.h"
#include "desktop/x11/CopyDataMessage.h"
#include "desktop/x11/X11Property.h"

namespace kelvora {
namespace {

// Reads a window property and parses its raw reply with parse(reply, type); what parse returns
// for a reply without items when the window lacks the property or the read fails.
template <typename Parse>
auto ReadProperty(Display* display, Window window, Atom name, Atom type, Parse parse) {
    PropertyReply reply;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so at most 4 MiB are read and any rest is ignored. A
    // reply of another type is left for the parser's type check to reject.
    if (XGetWindowProperty(display, window, name, 0, 1 << 20, False, type, &reply.type,
                           &reply.format, &reply.items, &remaining, &data) != Success) {
        // A failed request is parsed as an empty reply, so the caller gets the parser's empty
        // result.
        return parse(PropertyReply{}, type);
    }
    reply.data = data;
    // The size comes from the format and the count rather than from Xlib, and Holds checks the
    // count against it.
    reply.size = data != nullptr ? PropertyReplySize(reply.format, reply.items) : 0;
    auto items = parse(reply, type);
    // Freed only after parsing, because the parsers copy the items out of data.
    if (data != nullptr) XFree(data);
    return items;
}

std::vector<unsigned long> ReadLongs(Display* display, Window window, Atom name, Atom type) {
    return ReadProperty(display, window, name, type, LongItems);
}

// X errors on windows that vanish while we look at them are expected; they must not end us.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

X11Windows::~X11Windows() {
    if (display_ == nullptr) return;
    // The requestor must be destroyed while the connection is still open.
    if (requestor_ != 0) XDestroyWindow(display_, requestor_);
    XCloseDisplay(display_);
}

// Opening is tried once; a failure is remembered, so later calls return false without trying
// again.
bool X11Windows::Open() {
    if (!triedToOpen_) {
        triedToOpen_ = true;
        display_ = XOpenDisplay(nullptr);
        // Xlib's error handler is process-wide, so this one also covers any other Xlib connection
        // in the process.
        if (display_ != nullptr) XSetErrorHandler(IgnoreXError);
    }
    return display_ != nullptr;
}

// False creates the atom when the server does not know it yet.
unsigned long X11Windows::Intern(const char* name) { return XInternAtom(display_, name, False); }

// Prefers _NET_WM_NAME in UTF-8. Otherwise it converts WM_NAME through Xlib's text-list conversion
// and uses only the first string.
std::u16string X11Windows::TitleOf(unsigned long window) {
    const std::string netName =
        ReadProperty(display_, window, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"), ByteItems);
    if (!netName.empty()) return FromUtf8(netName);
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
    // Empty when no window manager publishes _NET_CLIENT_LIST or the property has the wrong type.
    std::vector<Window> windows = ReadLongs(display_, root, Intern("_NET_CLIENT_LIST"), XA_WINDOW);
    if (windows.empty()) {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // The fallback keeps viewable root children that are not override-redirect, which leaves
        // out menus and tooltips.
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
        // Untitled windows are dropped, so no title match can pick them.
        if (!title.empty()) result.push_back({window, std::move(title)});
    }
    return result;
}

// Checks the EWMH hidden state first, then the ICCCM WM_STATE, whose first item is the state.
bool X11Windows::IsMinimized(unsigned long window) {
    const unsigned long hidden = Intern("_NET_WM_STATE_HIDDEN");
    for (unsigned long item : ReadLongs(display_, window, Intern("_NET_WM_STATE"), XA_ATOM)) {
        if (item == hidden) return true;
    }
    const std::vector<unsigned long> wmState =
        ReadLongs(display_, window, Intern("WM_STATE"), Intern("WM_STATE"));
    return !wmState.empty() && wmState[0] == IconicState;
}

bool X11Windows::WindowManagerSupports(unsigned long atom) {
    const Window root = DefaultRootWindow(display_);
    const std::vector<unsigned long> supported =
        ReadLongs(display_, root, Intern("_NET_SUPPORTED"), XA_ATOM);
    return std::find(supported.begin(), supported.end(), atom) != supported.end();
}

void X11Windows::Activate(unsigned long window) {
    if (!Open() || IsMinimized(window)) return;
    const unsigned long activeWindow = Intern("_NET_ACTIVE_WINDOW");
    // Without _NET_ACTIVE_WINDOW in _NET_SUPPORTED, a message to the root would go unanswered, so
    // the window is raised and focused directly.
    if (WindowManagerSupports(activeWindow)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = activeWindow;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;  // source: a pager, so the manager does not refuse it
        event.xclient.data.l[1] = CurrentTime;
        // EWMH requests go to the root window with these masks so that the window manager receives
        // them.
        XSendEvent(display_, DefaultRootWindow(display_), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        XRaiseWindow(display_, window);
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    }
    // Nothing else flushes before returning, so without this the request could sit in Xlib's
    // buffer.
    XFlush(display_);
}

bool X11Windows::SendCopyData(unsigned long receiver, unsigned long sender, std::uint32_t dwData,
                              const std::string& bytes, int timeoutMs) {
    if (!Open()) return false;
    const unsigned long done = Intern(kCopyDataDoneAtom);
    // Clearing the property and selecting PropertyChangeMask before sending ensures an early
    // acknowledgement is not missed. It also keeps a leftover value from standing in for this one.
    XDeleteProperty(display_, sender, done);
    // Event masks are per connection: this one's does not disturb the toolkit's own.
    XSelectInput(display_, sender, PropertyChangeMask);
    const auto messages = EncodeCopyData(static_cast<std::uint32_t>(sender), dwData, bytes);
    for (size_t i = 0; i < messages.size(); ++i) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = receiver;
        // Only the first block uses the copy-data type; the rest use the continuation type, and
        // the receiver joins them in order.
        event.xclient.message_type = Intern(i == 0 ? kCopyDataAtom : kCopyDataMoreAtom);
        event.xclient.format = 8;
        std::memcpy(event.xclient.data.b, messages[i].data(), messages[i].size());
        // NoEventMask sends the event to the client that created the receiver window.
        XSendEvent(display_, receiver, False, NoEventMask, &event);
    }
    XFlush(display_);

    const bool acknowledged = WaitForEvent(timeoutMs, [&](const XEvent& event) {
        return event.type == PropertyNotify && event.xproperty.window == sender &&
               event.xproperty.atom == done && event.xproperty.state == PropertyNewValue;
    });
    // Stops listening and clears the property so the next exchange starts from a clean state.
    XSelectInput(display_, sender, NoEventMask);
    XDeleteProperty(display_, sender, done);
    XFlush(display_);
    return acknowledged;
}

// Every event that does not match is consumed and lost. A timeout of 0 drains the queue once and
// returns false.
bool X11Windows::WaitForEvent(int timeoutMs, const std::function<bool(const XEvent&)>& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (XPending(display_) > 0) {
            XEvent event{};
            XNextEvent(display_, &event);
            if (wanted(event)) return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        // poll's result is not checked: the loop drains whatever arrived and works out the time
        // left again.
        poll(&connection, 1, static_cast<int>(left.count()));
    }
}

std::optional<std::string> X11Windows::ClipboardText(int timeoutMs) {
    // Without a display the result is "" rather than nullopt, so the caller sees an empty
    // clipboard, not a timeout.
    if (!Open()) return std::string();
    const Atom clipboard = Intern("CLIPBOARD");
    if (XGetSelectionOwner(display_, clipboard) == None) return std::string();
    if (requestor_ == 0) {
        requestor_ =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    }
    const Atom utf8 = Intern("UTF8_STRING");
    const Atom property = Intern("KELVORA_CLIPBOARD");
    // The owner is asked to put the text as UTF8_STRING into KELVORA_CLIPBOARD on the requestor
    // and to answer with SelectionNotify.
    XConvertSelection(display_, clipboard, utf8, property, requestor_, CurrentTime);
    XFlush(display_);
    XEvent answer{};
    const bool answered = WaitForEvent(timeoutMs, [&](const XEvent& event) {
        // answer is overwritten by every event, so it holds the matching one once the predicate
        // returns true.
        answer = event;
        return event.type == SelectionNotify && event.xselection.requestor == requestor_ &&
               event.xselection.selection == clipboard;
    });
    if (!answered) return std::nullopt;
    // A None property means the owner refused the conversion.
    if (answer.xselection.property == None) return std::string();  // no text on the clipboard
    std::string text = ReadProperty(display_, requestor_, property, utf8, ByteItems);
    // The requestor deletes the property after reading it, as the selection protocol expects.
    XDeleteProperty(display_, requestor_, property);
    XFlush(display_);
    return text;
}

bool X11Windows::ClipboardOwnedByClientOf(unsigned long window) {
    if (!Open()) return false;
    const Window owner = XGetSelectionOwner(display_, Intern("CLIPBOARD"));
    return owner != None && SameClient(display_, owner, window);
}

void X11Windows::SendServerTime(unsigned long window) {
    if (!Open()) return;
    // Appending zero bytes changes nothing but still makes the server send a PropertyNotify
    // stamped with its time. XSync returns only after the server has handled the request.
    XChangeProperty(display_, window, Intern("KELVORA_TIMESTAMP"), XA_STRING, 8, PropModeAppend,
                    nullptr, 0);
    XSync(display_, False);
}

bool X11Windows::ClipboardManagerRunning() {
    return Open() && XGetSelectionOwner(display_, Intern("CLIPBOARD_MANAGER")) != None;
}

}  // namespace kelvora
