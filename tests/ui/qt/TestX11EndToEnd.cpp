// The tool on a real X server (Xvfb) with the sample calling program: the silent auto-lookup,
// the copy-data message, the hand-off file and the clipboard that outlives the tool; and the
// window services against windows of this test.
// GoogleTest and Qt come before Xlib, whose macros (None, Bool) clash with their names.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/qt/QtDesktop.h"
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
// clang-format on
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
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
#include "desktop/Version.h"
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

// The process id of a running clipboard keeper (a process whose command line is
// "kelvora-clipboard"); 0 when none runs.
pid_t KeeperPid() {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
        std::string first;
        std::getline(cmdline, first, '\0');
        if (first == "kelvora-clipboard") return std::stoi(entry.path().filename().string());
    }
    return 0;
}

bool KeeperRunning() { return KeeperPid() != 0; }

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

// Set in a child run of this test program, started by a test that needs one.
constexpr const char* kChildRun = "KELVORA_X11_TEST_CHILD";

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
        if (std::getenv(kChildRun) != nullptr) {
            display_ = std::getenv("DISPLAY");  // a child run uses its parent's server
            return;
        }
        if (!OnPath("Xvfb")) return;
        int ready[2];
        if (::pipe(ready) != 0) return;
        server_ = ::fork();
        if (server_ == 0) {
            // Xvfb writes its display number to this descriptor once it accepts clients. Without
            // -noreset it resets whenever its last client leaves and refuses connections meanwhile.
            ::dup2(ready[1], 3);
            ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", "1024x768x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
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

TEST_F(XServer, HelpAndVersionAnswerTheShellAndLeaveTheClipboardAlone) {
    if (!OnPath("xclip")) GTEST_SKIP() << "needs xclip (package xclip) to set the clipboard";
    Installed installed;
    Shell("printf kept | xclip -i -selection clipboard >/dev/null 2>&1");
    const std::string tool = "timeout 20 " + installed.tool.string();
    EXPECT_EQ(Shell(tool + " --version; echo status $?"),
              "kelvora " + std::string(ProgramVersion::kText) + "\nstatus 0\n");
    const std::string help = Shell(tool + " --help; echo status $?");
    EXPECT_TRUE(help.starts_with("使い方 / Usage: kelvora ")) << help;
    EXPECT_TRUE(help.ends_with("kelvora-cli --help).\nstatus 0\n")) << help;
    EXPECT_EQ(Shell("xclip -o -selection clipboard"), "kept") << "no caller mode cleared it";
}

TEST(WindowProgram, WithoutADisplaySaysOneDisplayIsNeeded) {
    const std::string output = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                     std::string(KELVORA_WINDOW_PROGRAM) + " 2>&1; echo status $?");
    EXPECT_TRUE(output.starts_with("kelvora: ")) << output;
    EXPECT_NE(output.find("a display is needed"), std::string::npos) << output;
    EXPECT_NE(output.find("kelvora-cli"), std::string::npos) << output;
    EXPECT_TRUE(output.ends_with("kelvora-cli\nstatus 2\n")) << "one line: " << output;
}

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

TEST_F(XServer, TwoCallersAtOnceEachGetTheirOwnPick) {
    Installed installed;
    const std::string caller = std::string(KELVORA_SAMPLE_CALLER) + " " + installed.tool.string();
    for (int round = 0; round < 6; ++round) {
        const fs::path first = installed.root / "first.txt", second = installed.root / "second.txt";
        Shell(caller + " 受注入力 1000001 >" + first.string() + " & " + caller +
              " 発注入力 1010021 >" + second.string() + "; wait");
        const std::string firstOutput = Bytes(first), secondOutput = Bytes(second);
        EXPECT_NE(firstOutput.find("handoff: 100-0001\nhandoff: 東京都千代田区千代田\n"),
                  std::string::npos)
            << "round " << round << ":\n"
            << firstOutput;
        EXPECT_NE(secondOutput.find("handoff: 101-0021\nhandoff: 東京都千代田区外神田\n"),
                  std::string::npos)
            << "round " << round << ":\n"
            << secondOutput;
    }
    if (const pid_t keeper = KeeperPid()) ::kill(keeper, SIGTERM);
    EXPECT_TRUE(KeeperEndsWithinTwoSeconds());
}

TEST_F(XServer, TheKeeperHoldsNoneOfTheStartersDescriptorsNorItsFolder) {
    Installed installed;
    ASSERT_TRUE(KeeperEndsWithinTwoSeconds()) << "a keeper of an earlier test still runs";
    // The starter's shell holds descriptor 7 open (inherited, not close-on-exec) and works in
    // the program's folder.
    const fs::path inherited = installed.root / "inherited";
    Shell("cd " + installed.root.string() + " && exec 7>" + inherited.string() + " && " +
          KELVORA_SAMPLE_CALLER + " " + installed.tool.string() + " 受注入力 1010021 >/dev/null");
    const pid_t keeper = KeeperPid();
    ASSERT_NE(keeper, 0) << "the pick is served by a keeper";
    const fs::path process = fs::path("/proc") / std::to_string(keeper);
    EXPECT_EQ(fs::read_symlink(process / "cwd"), "/");
    for (const auto& descriptor : fs::directory_iterator(process / "fd")) {
        std::error_code ignored;
        EXPECT_NE(fs::read_symlink(descriptor.path(), ignored), inherited)
            << "inherited as " << descriptor.path();
    }
    EXPECT_EQ(::getsid(keeper), keeper) << "a session of its own, without a terminal";
    ::kill(keeper, SIGTERM);
    EXPECT_TRUE(KeeperEndsWithinTwoSeconds());
}

// Puts a shell script in the place of the tool.
void ReplaceTool(const Installed& installed, const std::string& script) {
    fs::remove(installed.tool);
    std::ofstream(installed.tool) << "#!/bin/sh\n" << script;
    fs::permissions(installed.tool, fs::perms::owner_all);
}

TEST_F(XServer, TheSampleCallerReadsTheHandOffFileOnlyOnAMessage) {
    Installed installed;
    std::ofstream(installed.settingsDir / "rvtC.sys", std::ios::binary) << "999-9999\r\n\r\n\r\n";
    ReplaceTool(installed, "exit 0\n");  // a tool that ends without a message
    const std::string output =
        Shell(std::string(KELVORA_SAMPLE_CALLER) + " " + installed.tool.string() + " 受注入力");
    EXPECT_NE(output.find("tool-exit 0\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("999-9999"), std::string::npos)
        << "an earlier run's hand-off: " << output;
}

TEST_F(XServer, TheSampleCallerSurvivesAForgedMessageWithABadSender) {
    Installed installed;
    ReplaceTool(installed, "sleep 1\n");
    FILE* caller = ::popen((std::string(KELVORA_SAMPLE_CALLER) + " " + installed.tool.string() +
                            " 受注入力 2>/dev/null")
                               .c_str(),
                           "r");
    ASSERT_NE(caller, nullptr);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, caller), nullptr);
    unsigned long window = 0;
    ASSERT_EQ(std::sscanf(line, "caller-window %lx", &window), 1) << line;

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // A window that no longer exists stands as the sender.
    const Window gone =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "KELVORA_COPYDATA", False);
    event.xclient.format = 8;
    const unsigned char header[20] = {static_cast<unsigned char>(gone),
                                      static_cast<unsigned char>(gone >> 8),
                                      static_cast<unsigned char>(gone >> 16),
                                      static_cast<unsigned char>(gone >> 24),
                                      0,
                                      0,
                                      0,
                                      0,
                                      6,
                                      0,
                                      0,
                                      0,
                                      '1',
                                      '2',
                                      '0',
                                      '_',
                                      '1',
                                      0};
    std::memcpy(event.xclient.data.b, header, sizeof header);
    XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display);

    std::string output;
    while (std::fgets(line, sizeof line, caller) != nullptr) output += line;
    const int status = ::pclose(caller);
    EXPECT_NE(output.find("copydata "), std::string::npos) << output;
    EXPECT_NE(output.find("tool-exit 0\n"), std::string::npos) << output;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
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

// The input focus once the server has handled an activation that X11Windows sent on its own
// connection. It only flushes its requests, and the server takes the requests of two connections
// in no fixed order: a focus read at once on this connection may be handled first and find the
// focus where it was. So the focus is read until it is the expected window, for ten seconds at
// most.
Window FocusAfterActivating(Display* display, Window expected) {
    Window focus = 0;
    int revert = 0;
    for (int tries = 0; tries < 1000; ++tries) {
        XGetInputFocus(display, &focus, &revert);
        if (focus == expected) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return focus;
}

// The tool's top-level window whose title begins with the text, or 0 when none is mapped.
Window ToolWindow(const std::u16string& title) {
    for (const auto& window : X11Windows().TopLevelWindows()) {
        if (window.title.rfind(title, 0) == 0) return window.window;
    }
    return 0;
}

// The tool started in caller mode for the caller "受注入力", with its window shown; killed at
// the end unless it has ended by itself.
class CallerModeTool {
public:
    CallerModeTool(const Installed& installed, Display* display) : display_(display) {
        id_ = ::fork();
        if (id_ == 0) {
            ::execl(installed.tool.c_str(), installed.tool.c_str(), "受注入力",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int tries = 0; tries < 300 && window == 0; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            window = ToolWindow(u"Kelvora[Quillet♪アプリ] -受注入力");
        }
    }
    ~CallerModeTool() {
        if (id_ <= 0) return;
        ::kill(id_, SIGKILL);
        ::waitpid(id_, nullptr, 0);
    }
    CallerModeTool(const CallerModeTool&) = delete;
    CallerModeTool& operator=(const CallerModeTool&) = delete;

    // As a window manager asks a window to close.
    void AskToClose() {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &close);
        XFlush(display_);
    }
    bool Unmapped() {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        return attributes.map_state == IsUnmapped;
    }
    // The copy-data message reached the caller's window, created on the display's connection.
    bool CopyDataReached(Window caller) {
        const Atom copyData = XInternAtom(display_, "KELVORA_COPYDATA", False);
        for (int tries = 0; tries < 300; ++tries) {
            while (XPending(display_) > 0) {
                XEvent event{};
                XNextEvent(display_, &event);
                if (event.type == ClientMessage && event.xclient.window == caller &&
                    event.xclient.message_type == copyData) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Acknowledges the message and waits for the tool to end; its exit status.
    int AcknowledgeAndWait() {
        const long handled = 1;
        XChangeProperty(display_, window, XInternAtom(display_, "KELVORA_COPYDATA_DONE", False),
                        XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&handled), 1);
        XFlush(display_);
        int status = -1;
        if (::waitpid(id_, &status, 0) != id_) return -1;
        id_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Window window = 0;  // 0: it never showed

private:
    Display* display_;
    pid_t id_ = 0;
};

// In caller mode the window leaves the screen as the close starts, right after the caller is
// activated: by the time the copy-data message arrives it is unmapped, so a caller that is slow
// to acknowledge leaves no unresponsive window behind.
TEST_F(XServer, ClosingInCallerModeHidesTheWindowBeforeTheCopyDataMessage) {
    Installed installed;
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window caller = OpenWindow(display, "受注入力", true);
    XSync(display, False);
    CallerModeTool tool(installed, display);
    ASSERT_NE(tool.window, 0u) << "the tool's window never showed";

    tool.AskToClose();
    ASSERT_TRUE(tool.CopyDataReached(caller)) << "no copy-data message reached the caller";
    EXPECT_TRUE(tool.Unmapped()) << "still on the screen while the caller is asked";
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    EXPECT_EQ(focus, caller) << "the caller was activated first";
    EXPECT_EQ(tool.AcknowledgeAndWait(), 0);
    XCloseDisplay(display);
}

// Another instance holds the hand-off lock as the window closes: the window leaves the screen
// first, then the tool waits for the lock, and takes it once it is let go.
TEST_F(XServer, ALockHeldAtTheCloseIsWaitedForWithTheWindowOffTheScreen) {
    Installed installed;
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window caller = OpenWindow(display, "受注入力", true);
    XSync(display, False);
    CallerModeTool tool(installed, display);
    ASSERT_NE(tool.window, 0u) << "the tool's window never showed";

    // Held by this test, as by another instance in the middle of its hand-off.
    const fs::path lockFile = installed.settingsDir / "rvtC.lock";
    const auto tryLock = [&] {
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
        if (fd >= 0) ::close(fd);
        return -1;
    };
    const int held = tryLock();
    ASSERT_GE(held, 0) << "the tool holds the lock while its window is open";

    tool.AskToClose();
    for (int tries = 0; tries < 300 && !tool.Unmapped(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(tool.Unmapped());

    // Let go: a tool that is still waiting takes the lock; one that gave up before its window
    // left the screen never does.
    ::close(held);
    bool taken = false;
    for (int tries = 0; tries < 100 && !taken; ++tries) {
        const int probe = tryLock();
        taken = probe < 0;
        if (probe >= 0) ::close(probe);
        if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(taken) << "the tool had stopped waiting for the lock before it hid its window";
    EXPECT_TRUE(tool.CopyDataReached(caller)) << "no copy-data message reached the caller";
    EXPECT_EQ(tool.AcknowledgeAndWait(), 0);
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
        EXPECT_EQ(FocusAfterActivating(display, target), target);
    }
    XCloseDisplay(display);
}

// Another program takes the clipboard and then never answers a request for it: reading the
// clipboard is a clipboard that cannot be opened, reported naming it, not a frozen wait.
// QtDesktop runs in a child run of this test program, started with the sanitizer options set
// above that Qt's X11 libraries need.
TEST_F(XServer, AClipboardOwnerThatNeverAnswersIsAClipboardThatCannotBeOpened) {
    if (std::getenv(kChildRun) == nullptr) {
        const std::string output = Shell(
            std::string(kChildRun) + "=1 /proc/" + std::to_string(::getpid()) +
            "/exe "
            "--gtest_filter=XServer.AClipboardOwnerThatNeverAnswersIsAClipboardThatCannotBeOpened "
            "2>&1; echo \"exit $?\"");
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        EXPECT_NE(output.find("exit 0"), std::string::npos) << output;
        return;
    }
    Display* owner = XOpenDisplay(nullptr);
    ASSERT_NE(owner, nullptr);
    const Window window = XCreateSimpleWindow(owner, DefaultRootWindow(owner), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(owner, "CLIPBOARD", False);
    XSetSelectionOwner(owner, clipboard, window, CurrentTime);
    XSync(owner, False);
    ASSERT_EQ(XGetSelectionOwner(owner, clipboard), window);

    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    int argc = 1;
    char name[] = "test_qt_x11";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QtDesktop desktop({});
    try {
        desktop.ClipboardGetText();
        ADD_FAILURE() << "read a clipboard whose owner never answers";
    } catch (const ServiceError& error) {
        EXPECT_NE(std::string(error.what()).find("clipboard"), std::string::npos) << error.what();
    }
    XCloseDisplay(owner);
}

// Sets a property of the expected type with the wrong format (8 or 16), as any client can.
void Forge(Display* display, Window window, const char* name, Atom type, int format) {
    const std::vector<unsigned char> bytes(1 << 16, 0xAB);
    XChangeProperty(display, window, XInternAtom(display, name, False), type, format,
                    PropModeReplace, bytes.data(), static_cast<int>(bytes.size() * 8 / format));
}

TEST_F(XServer, ForgedPropertiesOfAnotherFormatCountAsAbsent) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window caller = OpenWindow(display, "受注入力", true);
    const Window root = DefaultRootWindow(display);
    Forge(display, root, "_NET_CLIENT_LIST", XA_WINDOW, 8);
    Forge(display, root, "_NET_SUPPORTED", XA_ATOM, 16);
    Forge(display, caller, "_NET_WM_STATE", XA_ATOM, 8);
    XSync(display, False);

    X11Windows windows;
    std::map<unsigned long, std::u16string> titles;
    for (const auto& window : windows.TopLevelWindows()) titles[window.window] = window.title;
    EXPECT_EQ(titles[caller], u"受注入力") << "found as without a client list";
    windows.Activate(caller);
    EXPECT_EQ(FocusAfterActivating(display, caller), caller)
        << "not taken for minimized, raised without a window manager";

    for (const char* name : {"_NET_CLIENT_LIST", "_NET_SUPPORTED"}) {
        XDeleteProperty(display, root, XInternAtom(display, name, False));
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
