// A sample calling program for Kelvora on X11.
//
//   kelvora-sample-caller TOOL TITLE [CODE]
//
// Opens a window titled TITLE, starts TOOL with the argument "TITLE" (or "TITLE>>>CODE"), and on
// every copy-data message the tool sends prints it, reads and prints the hand-off file, and
// acknowledges it; then waits for the tool to end. See docs/caller-protocol.md.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <iconv.h>
#include <limits.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

extern char** environ;

namespace {

constexpr int kGiveUpAfterMs = 60000;

std::uint32_t LittleEndian(const char* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// One copy-data exchange: the header message, then MORE messages until cbData bytes are in.
struct CopyData {
    std::uint32_t sender = 0, dwData = 0, cbData = 0;
    std::string bytes;
    bool complete() const { return bytes.size() >= cbData; }
};

void Acknowledge(Display* display, Window sender) {
    const Atom done = XInternAtom(display, "KELVORA_COPYDATA_DONE", False);
    const long handled = 1;
    XChangeProperty(display, sender, done, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&handled), 1);
    XFlush(display);
}

// Any client can send us a message naming a window that does not exist (or no longer does): the
// X error that acknowledging it raises is reported, not fatal as Xlib's default handler makes it.
int ReportXError(Display* display, XErrorEvent* error) {
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "x-error %s (request %d, window 0x%lx)\n", text, error->request_code,
                 error->resourceid);
    return 0;
}

void Print(const CopyData& message) {
    std::printf("copydata sender=0x%lx dwData=%u cbData=%u bytes=",
                static_cast<unsigned long>(message.sender), message.dwData, message.cbData);
    for (size_t i = 0; i < message.cbData; ++i) {
        std::printf("%s%02x", i == 0 ? "" : " ", static_cast<unsigned char>(message.bytes[i]));
    }
    std::printf("\n");
    std::fflush(stdout);
}

// The tool's texts are in code page 932 (Shift_JIS).
std::string Cp932ToUtf8(const std::string& bytes) {
    iconv_t convert = iconv_open("UTF-8", "CP932");
    if (convert == reinterpret_cast<iconv_t>(-1)) return bytes;
    std::string out(bytes.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* put = out.data();
    size_t outLeft = out.size();
    iconv(convert, &in, &inLeft, &put, &outLeft);
    iconv_close(convert);
    out.resize(out.size() - outLeft);
    return out;
}

// $XDG_CONFIG_HOME (else ~/.config), then the name of the folder that holds the tool.
std::string HandOffFile(const char* tool) {
    char resolved[PATH_MAX];
    std::string folder = realpath(tool, resolved) != nullptr ? resolved : tool;
    folder = folder.substr(0, folder.find_last_of('/'));
    const std::string name = folder.substr(folder.find_last_of('/') + 1);
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const std::string config = xdg != nullptr && xdg[0] == '/'
                                   ? std::string(xdg)
                                   : std::string(home != nullptr ? home : "") + "/.config";
    return config + "/" + name + "/rvtC.sys";
}

void PrintHandOff(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::printf("handoff-file %s: none\n", path.c_str());
        return;
    }
    const std::string text = Cp932ToUtf8({std::istreambuf_iterator<char>(file), {}});
    std::printf("handoff-file %s\n", path.c_str());
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::printf("handoff: %s\n", text.substr(start, end - start).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s TOOL TITLE [CODE]\n", argv[0]);
        return 2;
    }
    const char* tool = argv[1];
    const std::string title = argv[2];
    std::string argument = title;
    if (argc == 4) argument += std::string(">>>") + argv[3];

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display %s\n", XDisplayName(nullptr));
        return 1;
    }
    XSetErrorHandler(ReportXError);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 320, 80, 0,
                                              0, WhitePixel(display, DefaultScreen(display)));
    XStoreName(display, window, title.c_str());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (XEvent event{}; event.type != MapNotify;)
        XWindowEvent(display, window, StructureNotifyMask, &event);
    std::printf("caller-window 0x%lx\n", window);
    std::fflush(stdout);

    char* toolArgv[] = {const_cast<char*>(tool), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, tool, nullptr, nullptr, toolArgv, environ) != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", tool, std::strerror(errno));
        return 1;
    }

    const Atom copyData = XInternAtom(display, "KELVORA_COPYDATA", False);
    const Atom copyDataMore = XInternAtom(display, "KELVORA_COPYDATA_MORE", False);
    std::optional<CopyData> message;  // the exchange under way, from its header message
    int status = 0;
    bool toolEnded = false;
    for (int waited = 0; !toolEnded && waited < kGiveUpAfterMs;) {
        while (XPending(display) > 0) {
            XEvent event{};
            XNextEvent(display, &event);
            if (event.type != ClientMessage || event.xclient.format != 8) continue;
            const char* data = event.xclient.data.b;
            if (event.xclient.message_type == copyData) {
                message = CopyData{LittleEndian(data), LittleEndian(data + 4),
                                   LittleEndian(data + 8), std::string(data + 12, 8)};
            } else if (event.xclient.message_type == copyDataMore && message) {
                message->bytes.append(data, 20);
            } else {
                continue;
            }
            if (message->complete()) {
                message->bytes.resize(message->cbData);
                Print(*message);
                // The tool writes the hand-off file before it sends the message: it is read
                // now, never before a message came, when it could be an earlier run's.
                PrintHandOff(HandOffFile(tool));
                Acknowledge(display, message->sender);
                message.reset();
            }
        }
        toolEnded = waitpid(child, &status, WNOHANG) == child;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        if (!toolEnded) waited += poll(&connection, 1, 50) == 0 ? 50 : 0;
    }
    if (!toolEnded) {
        std::fprintf(stderr, "the tool did not end within %d ms\n", kGiveUpAfterMs);
        return 1;
    }
    std::printf("tool-exit %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    XCloseDisplay(display);
    return 0;
}
