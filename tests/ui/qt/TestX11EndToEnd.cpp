// The tool on a real X server (Xvfb) with the sample calling program: the silent auto-lookup,
// the copy-data message, the hand-off file and the clipboard that outlives the tool; and the
// window services against windows of this test.
// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
// clang-format on
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <thread>

#include "desktop/AnsiCodec.h"
#include "desktop/TextLines.h"
#include "desktop/x11/X11Windows.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

bool OnPath(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Shell(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, got);
    ::pclose(pipe);
    return output;
}

// True while a clipboard keeper (a process whose command line is "kelvora-clipboard") runs.
bool KeeperRunning() {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
        std::string first;
        std::getline(cmdline, first, '\0');
        if (first == "kelvora-clipboard") return true;
    }
    return false;
}

bool KeeperEndsWithinTwoSeconds() {
    for (int tries = 0; tries < 20 && KeeperRunning(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return !KeeperRunning();
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A private X server for the test program; DISPLAY points at it while it runs.
class XServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (const char* asan = std::getenv("ASAN_OPTIONS")) {
            // libxkbcommon-x11, loaded by Qt's X11 platform, copies atom names with strndup from
            // buffers without a NUL, which strict string checks take for an overflow.
            ::setenv("ASAN_OPTIONS", (std::string(asan) + ":strict_string_checks=0").c_str(), 1);
            // The caches that D-Bus and fontconfig keep to the end of a Qt program are not leaks
            // of the tool.
            const fs::path suppressions = fs::temp_directory_path() / "kelvora-x11-lsan.supp";
            std::ofstream(suppressions) << "leak:libdbus-1.so\nleak:libfontconfig.so\n";
            const char* lsan = std::getenv("LSAN_OPTIONS");
            ::setenv("LSAN_OPTIONS",
                     ((lsan != nullptr ? std::string(lsan) + ":" : "") +
                      "suppressions=" + suppressions.string())
                         .c_str(),
                     1);
        }
        if (!OnPath("Xvfb")) return;
        int ready[2];
        if (::pipe(ready) != 0) return;
        server_ = ::fork();
        if (server_ == 0) {
            // Xvfb writes its display number to this descriptor once it accepts clients.
            ::dup2(ready[1], 3);
            ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        // Xvfb writes the number and the newline apart, and ends when the newline finds the pipe
        // closed: read up to it.
        std::string number;
        char got = 0;
        while (::read(ready[0], &got, 1) == 1 && got != '\n') number += got;
        ::close(ready[0]);
        if (got == '\n') display_ = ":" + number;
        ::setenv("DISPLAY", display_.c_str(), 1);
    }
    static void TearDownTestSuite() {
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            ::waitpid(server_, nullptr, 0);
        }
    }
    void SetUp() override {
        if (display_.empty()) GTEST_SKIP() << "needs Xvfb (package xvfb) to run an X server";
    }

    static inline pid_t server_ = 0;
    static inline std::string display_;
};

// A program folder named "Post" with a copy of the tool and a small data file beside it.
struct Installed {
    fs::path root = fs::temp_directory_path() / ("kelvora-x11-" + std::to_string(::getpid()));
    fs::path tool = root / "Post" / "kelvora";
    fs::path config = root / "config";
    fs::path settingsDir = config / "Post";

    Installed() {
        fs::remove_all(root);
        fs::create_directories(root / "Post");
        fs::create_directories(settingsDir);
        fs::copy_file(KELVORA_WINDOW_PROGRAM, tool);
        const std::vector<std::u16string> lines{
            u"1000001 東京都千代田区千代田　　　　　　　",
            u"1010021 東京都千代田区外神田　　　　　　　",
            u"eNd",
        };
        std::ofstream(root / "Post" / "qlKEN_ALL.CSV", std::ios::binary)
            << EncodeCp932(JoinTextLines(lines));
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    ~Installed() { fs::remove_all(root); }
};

TEST_F(XServer, ACallerGetsTheCodeWithoutTheWindowEverShowing) {
    Installed installed;
    const fs::path settings = installed.settingsDir / "rvt.ini";
    std::ofstream(settings, std::ios::binary) << "\r\n1\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n";
    struct stat before {};
    ASSERT_EQ(::stat(settings.c_str(), &before), 0);

    // Every window mapped while the exchange runs.
    Display* watcher = XOpenDisplay(nullptr);
    ASSERT_NE(watcher, nullptr);
    XSelectInput(watcher, DefaultRootWindow(watcher), SubstructureNotifyMask);
    XSync(watcher, False);

    const std::string output = Shell(std::string(KELVORA_SAMPLE_CALLER) + " " +
                                     installed.tool.string() + " 受注入力 1010021");

    std::smatch caller;
    ASSERT_TRUE(std::regex_search(output, caller, std::regex("caller-window (0x[0-9a-f]+)")))
        << output;
    const std::regex copyData(
        "copydata sender=0x[0-9a-f]+ dwData=0 cbData=6 bytes=31 32 30 5f 31 00");
    const std::regex anyCopyData("copydata ");
    const auto messages = std::distance(
        std::sregex_iterator(output.begin(), output.end(), anyCopyData), std::sregex_iterator());
    EXPECT_EQ(messages, 1) << output;
    EXPECT_TRUE(std::regex_search(output, copyData)) << output;
    EXPECT_NE(output.find("tool-exit 0\n"), std::string::npos) << output;
    EXPECT_NE(output.find("handoff: 101-0021\nhandoff: 東京都千代田区外神田\nhandoff: \n"),
              std::string::npos)
        << output;

    XSync(watcher, False);
    std::vector<Window> mapped;
    while (XPending(watcher) > 0) {
        XEvent event{};
        XNextEvent(watcher, &event);
        if (event.type == MapNotify) mapped.push_back(event.xmap.window);
    }
    XCloseDisplay(watcher);
    ASSERT_EQ(mapped.size(), 1u) << "only the caller's window is ever shown";
    EXPECT_EQ(mapped[0], std::stoul(caller[1].str(), nullptr, 16));

    struct stat after {};
    ASSERT_EQ(::stat(settings.c_str(), &after), 0);
    EXPECT_EQ(Bytes(settings), "\r\n1\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n");
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    if (!OnPath("xclip")) GTEST_SKIP() << "needs xclip (package xclip) to read the clipboard";
    EXPECT_EQ(Shell("xclip -o -selection clipboard"), "101-0021") << "the pick outlives the tool";
    ASSERT_TRUE(KeeperRunning()) << "served by the keeper, as no clipboard manager runs";
    // Another program taking the clipboard ends the keeper.
    Shell(
        "printf other | xclip -i -selection clipboard -loops 1 & sleep 0.3; "
        "xclip -o -selection clipboard >/dev/null");
    EXPECT_TRUE(KeeperEndsWithinTwoSeconds());
}

// A mapped top-level window of this test with a title.
Window OpenWindow(Display* display, const std::string& title, bool netName) {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 50, 0, 0, 0);
    if (netName) {
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                        XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()),
                        static_cast<int>(title.size()));
    } else {
        XStoreName(display, window, title.c_str());
    }
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (XEvent event{}; event.type != MapNotify;) {
        XWindowEvent(display, window, StructureNotifyMask, &event);
    }
    return window;
}

// The tool's top-level window whose title begins with the text, or 0 when none is mapped.
Window ToolWindow(const std::u16string& title) {
    for (const auto& window : X11Windows().TopLevelWindows()) {
        if (window.title.rfind(title, 0) == 0) return window.window;
    }
    return 0;
}

// In caller mode the window leaves the screen as the close starts, right after the caller is
// activated: by the time the copy-data message arrives it is unmapped, so a caller that is slow
// to acknowledge leaves no unresponsive window behind.
TEST_F(XServer, ClosingInCallerModeHidesTheWindowBeforeTheCopyDataMessage) {
    Installed installed;
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window caller = OpenWindow(display, "受注入力", true);
    XSync(display, False);

    // Ended here unless it ends by itself.
    struct Process {
        pid_t id = 0;
        ~Process() {
            if (id <= 0) return;
            ::kill(id, SIGKILL);
            ::waitpid(id, nullptr, 0);
        }
    } tool;
    tool.id = ::fork();
    if (tool.id == 0) {
        ::execl(installed.tool.c_str(), installed.tool.c_str(), "受注入力",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Window window = 0;
    for (int tries = 0; tries < 300 && window == 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        window = ToolWindow(u"Kelvora[Quillet♪アプリ] -受注入力");
    }
    ASSERT_NE(window, 0u) << "the tool's window never showed";

    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);

    // The message goes to the caller's window, created on this connection.
    const Atom copyData = XInternAtom(display, "KELVORA_COPYDATA", False);
    bool received = false;
    for (int tries = 0; tries < 300 && !received; ++tries) {
        while (!received && XPending(display) > 0) {
            XEvent event{};
            XNextEvent(display, &event);
            received = event.type == ClientMessage && event.xclient.window == caller &&
                       event.xclient.message_type == copyData;
        }
        if (!received) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(received) << "no copy-data message reached the caller";
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    EXPECT_EQ(attributes.map_state, IsUnmapped) << "still on the screen while the caller is asked";
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    EXPECT_EQ(focus, caller) << "the caller was activated first";

    const long handled = 1;
    XChangeProperty(display, window, XInternAtom(display, "KELVORA_COPYDATA_DONE", False),
                    XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&handled), 1);
    XFlush(display);
    int status = -1;
    ASSERT_EQ(::waitpid(tool.id, &status, 0), tool.id);
    tool.id = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    XCloseDisplay(display);
}

TEST_F(XServer, WindowsAreFoundByTitleAndActivated) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window japanese = OpenWindow(display, "受注入力", true);
    const Window latin = OpenWindow(display, "Order Entry", false);
    XSync(display, False);

    X11Windows windows;
    std::map<unsigned long, std::u16string> titles;
    for (const auto& window : windows.TopLevelWindows()) titles[window.window] = window.title;
    EXPECT_EQ(titles[japanese], u"受注入力") << "from _NET_WM_NAME";
    EXPECT_EQ(titles[latin], u"Order Entry") << "from WM_NAME";

    for (Window target : {japanese, latin}) {
        windows.Activate(target);
        XSync(display, False);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        EXPECT_EQ(focus, target);
    }
    XCloseDisplay(display);
}

TEST_F(XServer, TheCopyDataMessageWaitsForTheAcknowledgement) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window receiver = OpenWindow(display, "receiver", true);
    const Window sender = OpenWindow(display, "sender", true);
    XSync(display, False);

    X11Windows windows;
    // Nobody answers: the sender gives up after its time-out.
    EXPECT_FALSE(windows.SendCopyData(receiver, sender, 0, std::string("120_1\0", 6), 200));

    std::thread answer([&] {
        Display* own = XOpenDisplay(nullptr);
        XEvent event{};
        XSelectInput(own, receiver, NoEventMask);
        // Client messages go to the window's creator: read them on the creating connection.
        do {
            XNextEvent(display, &event);
        } while (event.type != ClientMessage);
        const long handled = 1;
        XChangeProperty(own, sender, XInternAtom(own, "KELVORA_COPYDATA_DONE", False), XA_CARDINAL,
                        32, PropModeReplace, reinterpret_cast<const unsigned char*>(&handled), 1);
        XCloseDisplay(own);
    });
    EXPECT_TRUE(windows.SendCopyData(receiver, sender, 0, std::string("120_1\0", 6), 5000));
    answer.join();
    XCloseDisplay(display);
}

}  // namespace
}  // namespace kelvora
