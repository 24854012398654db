#include "desktop/CacheFiles.h"

#include <limits.h>
#include <sys/stat.h>

#include <cstdlib>

#include "desktop/AnsiCodec.h"

namespace kelvora {

std::u16string UserCacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else if (home != nullptr && home[0] == '/') {
        base = std::string(home) + "/.cache";
    } else {
        return u"";
    }
    ::mkdir(base.c_str(), 0700);
    const std::string folder = base + "/kelvora";
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return u"";
    return FromUtf8(folder);
}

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
