#include "LinuxDesktop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "AnsiCodec.h"

extern char** environ;

namespace kelvora {
namespace {

std::string Native(const std::u16string& path) { return ToUtf8(path); }

std::string Reason() { return std::strerror(errno); }


}  // namespace

LinuxDesktop::LinuxDesktop(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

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

std::u16string LinuxDesktop::CommandLine() {
    std::string joined;
    for (size_t i = 0; i < arguments_.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += arguments_[i];
    }
    return FromUtf8(joined);
}

bool LinuxDesktop::FileExists(const std::u16string& path) {
    struct stat info {};
    return ::stat(Native(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool LinuxDesktop::PathExists(const std::u16string& path) {
    struct stat info {};
    return ::stat(Native(path).c_str(), &info) == 0;
}

void LinuxDesktop::CreateFolder(const std::u16string& path) {
    if (::mkdir(Native(path).c_str(), 0700) != 0) {
        throw ServiceError("cannot create folder " + Native(path) + ": " + Reason());
    }
}

LocalTime LinuxDesktop::FileModifiedTime(const std::u16string& path) {
    struct stat info {};
    if (::stat(Native(path).c_str(), &info) != 0) {
        throw ServiceError("cannot read the date of " + Native(path) + ": " + Reason());
    }
    std::tm local{};
    const time_t seconds = info.st_mtime;
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::u16string LinuxDesktop::AppDataFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (xdg != nullptr && xdg[0] == '/') {
        folder = xdg;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home != nullptr ? home : "") + "/.config";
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

std::u16string LinuxDesktop::ReadTextFile(const std::u16string& path) {
    return DecodeAnsi(ReadFileBytes(Native(path)));
}

void LinuxDesktop::WriteTextFile(const std::u16string& path, const std::u16string& text) {
    ReplaceFileBytes(Native(path), EncodeAnsi(text));
}

void LinuxDesktop::OpenWithShell(const std::u16string& target) {
    const std::string argument = Native(target);
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) == 0) {
        // xdg-open hands the target to the viewer and exits; reap it off the event thread.
        std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
    }
}

std::string ReadFileBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw ServiceError("cannot open " + path + ": " + Reason());
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            const std::string reason = Reason();
            ::close(fd);
            throw ServiceError("cannot read " + path + ": " + reason);
        }
        if (got == 0) break;
        bytes.append(chunk, got);
    }
    ::close(fd);
    return bytes;
}

void ReplaceFileBytes(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw ServiceError("cannot create " + temporary + ": " + Reason());
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            const std::string reason = Reason();
            ::close(fd);
            ::unlink(temporary.c_str());
            throw ServiceError("cannot write " + temporary + ": " + reason);
        }
        written += put;
    }
    const bool synced = ::fsync(fd) == 0;
    const std::string syncReason = Reason();
    if (::close(fd) != 0 || !synced) {
        const std::string reason = synced ? Reason() : syncReason;
        ::unlink(temporary.c_str());
        throw ServiceError("cannot write " + temporary + ": " + reason);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = Reason();
        ::unlink(temporary.c_str());
        throw ServiceError("cannot replace " + path + ": " + reason);
    }
}

}  // namespace kelvora
