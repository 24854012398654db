#include "desktop/linux/LinuxDesktop.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "desktop/AnsiCodec.h"

extern char** environ;

namespace kelvora {
namespace {

std::string Native(const std::u16string& path) { return ToUtf8(path); }

std::string Reason() { return std::strerror(errno); }

// $HOME when it is an absolute path, else the home folder the user database gives.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    throw ServiceError(
        "no home folder: HOME is not an absolute path and the user database has "
        "none for user " +
        std::to_string(::getuid()));
}

}  // namespace

std::u16string LinuxDesktop::ProgramFolder() {
    char buffer[PATH_MAX];
    const ssize_t size = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (size <= 0) throw ServiceError("cannot read /proc/self/exe: " + Reason());
    std::string path(buffer, size);
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) path = resolved;
    const auto slash = path.find_last_of('/');
    return FromUtf8(slash == 0 ? "/" : path.substr(0, slash));
}

std::u16string LinuxDesktop::AppDataFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (xdg != nullptr && xdg[0] == '/') {
        folder = xdg;
    } else {
        folder = HomeFolder() + "/.config";
    }
    // The folder is the base of every per-user settings folder; XDG asks to create it when missing.
    std::string partial;
    for (size_t start = 1; start <= folder.size(); ++start) {
        if (start == folder.size() || folder[start] == '/') {
            partial = folder.substr(0, start);
            ::mkdir(partial.c_str(), 0700);
        }
    }
    return FromUtf8(folder);
}

void LinuxDesktop::OpenWithShell(const std::u16string& target) {
    const std::string argument = Native(target);
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = 0;
    const int failure = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
    if (failure != 0) throw LaunchError(program, std::strerror(failure));
    // xdg-open hands the target to the viewer and exits; reap it off the event thread.
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
}

}  // namespace kelvora
