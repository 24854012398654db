/*
 * Keeps text on the X11 CLIPBOARD after the calling program ends, by starting a copy of the
 * running executable as a separate process that owns the selection. StartClipboardKeeper spawns it
 * with kKeeperVariable set, sends the text down one pipe and waits up to three seconds for "ok" on
 * another. RunClipboardKeeper, in the spawned process, reads all of stdin, takes the selection and
 * answers requests until another client takes the selection over. Success is reported only after
 * the keeper has confirmed that it owns the selection.
 */
#include "desktop/x11/ClipboardKeeper.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

extern char** environ;

namespace kelvora {
namespace {

constexpr int kHandshakeTimeoutMs = 3000;

// Reads to end of file and retries after signals; any other error ends the read with what has
// arrived so far.
std::string ReadAll(int fd) {
    std::string bytes;
    char chunk[4096];
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        bytes.append(chunk, static_cast<size_t>(got));
    }
    return bytes;
}

// Resumes after short writes and retries after signals; an error or a zero write stops without a
// report.
void WriteAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        written += static_cast<size_t>(put);
    }
}

// A server time stamp, as ICCCM asks for taking a selection: from an empty property append.
Time ServerTime(Display* display, Window window) {
    const Atom stamp = XInternAtom(display, "KELVORA_TIMESTAMP", False);
    // Appending nothing leaves the data unchanged but still makes the server send a PropertyNotify
    // carrying its current time.
    XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event{};
    do {
        // Blocks until a property event arrives on this window, skipping any that are not for the
        // stamp atom; PropertyChangeMask must already be selected on the window.
        XWindowEvent(display, window, PropertyChangeMask, &event);
    } while (event.xproperty.atom != stamp);
    return event.xproperty.time;
}

// The CLIPBOARD selection and the target names the keeper answers, interned once per keeper.
struct Atoms {
    Atom clipboard, targets, utf8, text, plainUtf8;
};

void Answer(Display* display, const XSelectionRequestEvent& request, const Atoms& atoms,
            const std::string& text) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // A requestor that names no property gets the reply in the property named by the target.
    reply.property = request.property != None ? request.property : request.target;
    const Atom target = request.target;
    if (target == atoms.targets) {
        // TARGETS lists itself and the three text forms as 32-bit atoms.
        const Atom offered[] = {atoms.targets, atoms.utf8, atoms.text, atoms.plainUtf8};
        XChangeProperty(display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), std::size(offered));
    } else if (target == atoms.utf8 || target == atoms.text || target == atoms.plainUtf8) {
        // TEXT is answered with the type UTF8_STRING, while the other two forms keep their own
        // type; the bytes are the text exactly as read from stdin.
        XChangeProperty(display, request.requestor, reply.property,
                        target == atoms.text ? atoms.utf8 : target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    } else {
        reply.property = None;  // a form this keeper does not offer
    }
    // The notice goes to the requestor in every case; a None property tells it that the form was
    // refused.
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(display);
}

}  // namespace

bool StartClipboardKeeper(const std::string& text, std::string* failure) {
    int input[2], status[2];
    // O_CLOEXEC keeps these pipe ends out of other programs, and the dup2 actions below give the
    // keeper copies on stdin and stdout without the flag.
    if (::pipe2(input, O_CLOEXEC) != 0) {
        *failure = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    if (::pipe2(status, O_CLOEXEC) != 0) {
        *failure = std::string("cannot create a pipe: ") + std::strerror(errno);
        ::close(input[0]);
        ::close(input[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, status[1], STDOUT_FILENO);
    // The keeper's stderr goes to /dev/null.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // It outlives us: it must not hold our other descriptors (a pipe's reader would wait for it)
    // nor our working folder (which could not be unmounted).
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawn_file_actions_addchdir_np(&actions, "/");
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own session, so that a terminal's hang-up or a process-group kill of the tool spares it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    // This variable marks the spawned copy as the keeper; the rest of the environment, DISPLAY
    // among it, is passed on unchanged.
    environment.push_back(std::string(kKeeperVariable) + "=1");
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    // In the parent at spawn time, /proc/self/exe names the running executable, so the keeper runs
    // this same program.
    char program[] = "/proc/self/exe";
    char name[] = "kelvora-clipboard";
    char* argv[] = {name, nullptr};

    pid_t child = 0;
    // The parent closes its copies of the child's pipe ends right after the spawn, so a keeper
    // that dies ends the status read at once instead of after the timeout.
    const int spawned = posix_spawn(&child, program, &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(input[0]);
    ::close(status[1]);
    if (spawned != 0) {
        *failure = std::string("cannot start the clipboard keeper: ") + std::strerror(spawned);
        ::close(input[1]);
        ::close(status[0]);
        return false;
    }
    // All the text is written before the wait; closing input gives the keeper the end of file that
    // ReadAll needs before the selection is taken.
    WriteAll(input[1], text);
    ::close(input[1]);

    pollfd answer{status[0], POLLIN, 0};
    std::string reply;
    // A timeout, a hang-up or an early end all leave reply different from "ok".
    if (::poll(&answer, 1, kHandshakeTimeoutMs) > 0) {
        char buffer[8];
        const ssize_t got = ::read(status[0], buffer, sizeof buffer);
        if (got > 0) reply.assign(buffer, static_cast<size_t>(got));
    }
    ::close(status[0]);
    // On failure the keeper is stopped and reaped here, so no zombie is left.
    if (reply != "ok") {
        *failure = "the clipboard keeper did not take the clipboard";
        ::kill(child, SIGTERM);
        ::waitpid(child, nullptr, 0);
        return false;
    }
    // The keeper outlives us; once we have ended, init reaps it.
    return true;
}

int RunClipboardKeeper() {
    // The whole text is read before the display is opened, so it is complete before the selection
    // is taken.
    const std::string text = ReadAll(STDIN_FILENO);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    // ServerTime's wait for a property event needs this mask.
    XSelectInput(display, window, PropertyChangeMask);
    const Atoms atoms{
        XInternAtom(display, "CLIPBOARD", False), XInternAtom(display, "TARGETS", False),
        XInternAtom(display, "UTF8_STRING", False), XInternAtom(display, "TEXT", False),
        XInternAtom(display, "text/plain;charset=utf-8", False)};
    // Uses a real server time rather than CurrentTime.
    XSetSelectionOwner(display, atoms.clipboard, window, ServerTime(display, window));
    // Reading the owner back confirms the take; exiting with 1 sends no "ok", so the parent
    // reports failure.
    if (XGetSelectionOwner(display, atoms.clipboard) != window) return 1;
    WriteAll(STDOUT_FILENO, "ok");
    // After the handshake, stdin and stdout point to /dev/null, so the pipes to the parent close
    // while the keeper lives on.
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);

    for (;;) {
        XEvent event{};
        XNextEvent(display, &event);
        // SelectionClear means another client now owns the clipboard, so the keeper exits. Any
        // event other than SelectionClear or SelectionRequest is ignored.
        if (event.type == SelectionClear) break;
        if (event.type == SelectionRequest) Answer(display, event.xselectionrequest, atoms, text);
    }
    XCloseDisplay(display);
    return 0;
}

}  // namespace kelvora
