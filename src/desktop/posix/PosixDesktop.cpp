#include "desktop/posix/PosixDesktop.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "desktop/AnsiCodec.h"
#include "desktop/FileBytes.h"

namespace kelvora {
namespace {

std::string Native(const std::u16string& path) { return ToUtf8(path); }

std::string Reason() { return std::strerror(errno); }

}  // namespace

PosixDesktop::PosixDesktop(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

std::u16string PosixDesktop::CommandLine() {
    std::string joined;
    for (size_t i = 0; i < arguments_.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += arguments_[i];
    }
    return FromUtf8(joined);
}

bool PosixDesktop::FileExists(const std::u16string& path) {
    struct stat info {};
    return ::stat(Native(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PosixDesktop::PathExists(const std::u16string& path) {
    struct stat info {};
    return ::stat(Native(path).c_str(), &info) == 0;
}

void PosixDesktop::CreateFolder(const std::u16string& path) {
    if (::mkdir(Native(path).c_str(), 0700) != 0) {
        throw ServiceError("cannot create folder " + Native(path) + ": " + Reason());
    }
}

LocalTime PosixDesktop::FileModifiedTime(const std::u16string& path) {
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

std::u16string PosixDesktop::ReadTextFile(const std::u16string& path) {
    return DecodeAnsi(ReadFileBytes(path));
}

void PosixDesktop::WriteTextFile(const std::u16string& path, const std::u16string& text) {
    ReplaceFileBytes(path, EncodeAnsi(text));
}

}  // namespace kelvora
