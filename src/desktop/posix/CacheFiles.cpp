#include "desktop/CacheFiles.h"

#include <limits.h>
#include <sys/stat.h>

#include <cstdlib>

#include "desktop/AnsiCodec.h"

namespace kelvora {

std::string FileStamp(const std::u16string& path) {
    struct stat info {};
    if (::stat(ToUtf8(path).c_str(), &info) != 0) return "";
    return std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

std::u16string AbsolutePath(const std::u16string& path) {
    char resolved[PATH_MAX];
    if (::realpath(ToUtf8(path).c_str(), resolved) == nullptr) return path;
    return FromUtf8(resolved);
}

FileReader::FileReader(const std::u16string& path)
    : file_(std::fopen(ToUtf8(path).c_str(), "rbe")) {}

}  // namespace kelvora
