/*
 * Linux versions of three services: the program's folder from the link /proc/self/exe, the
 * configuration folder through XdgBaseFolder, and opening a target by spawning xdg-open. After the
 * spawn it waits a short while for the launcher's answer.
 */
#include "desktop/linux/LinuxDesktop.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "desktop/AnsiCodec.h"
#include "desktop/linux/XdgFolders.h"

// Passed to posix_spawnp so that xdg-open inherits this process's environment.
extern char** environ;

namespace kelvora {
namespace {

std::string Native(const std::u16string& path) { return ToUtf8(path); }

std::string Reason() { return std::strerror(errno); }

}  // namespace

std::u16string LinuxDesktop::ProgramFolder() {
    char buffer[PATH_MAX];
    // readlink writes no terminating NUL, so only size bytes of buffer are used later; one byte of
    // the buffer is held back.
    const ssize_t size = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (size <= 0) throw ServiceError("cannot read /proc/self/exe: " + Reason());
    std::string path(buffer, size);
    char resolved[PATH_MAX];
    // When realpath fails, the link's own text is used.
    if (::realpath(path.c_str(), resolved) != nullptr) path = resolved;
    const auto slash = path.find_last_of('/');
    // Example: "/opt/post/post" gives "/opt/post", and "/post" gives "/" rather than an empty
    // string.
    return FromUtf8(slash == 0 ? "/" : path.substr(0, slash));
}

std::u16string LinuxDesktop::AppDataFolder() {
    return FromUtf8(XdgBaseFolder("XDG_CONFIG_HOME", ".config"));
}

void LinuxDesktop::OpenWithShell(const std::u16string& target) {
    const std::string argument = Native(target);
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = 0;
    // posix_spawnp searches PATH and returns its error number instead of setting errno, hence
    // strerror(failure).
    const int failure = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
    if (failure != 0) throw LaunchError(program, std::strerror(failure));
    // xdg-open that finds no viewer (no web browser) ends at once with a status of its own; one
    // that hands the target over may run as long as the viewer does, and is reaped off the event
    // thread.
    int status = 0;
    // Polls with WNOHANG every 10 ms, for about kLauncherAnswerMs in all.
    for (int waited = 0; waited < kLauncherAnswerMs; waited += 10) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
            throw ViewerError(argument, WIFEXITED(status) ? "xdg-open ended with exit status " +
                                                                std::to_string(WEXITSTATUS(status))
                                                          : "xdg-open was ended by a signal");
        }
        // Any other waitpid failure leaves the launch counted as a success.
        if (ended < 0 && errno != EINTR) return;
        ::usleep(10000);
    }
    // The detached thread waits for the child so that it is reaped when it ends; this call returns
    // at once.
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
}

}  // namespace kelvora
