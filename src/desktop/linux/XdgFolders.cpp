/*
 * Finds the XDG base folders. A variable's value is used when it is an absolute path; otherwise
 * the folder goes under the home folder, taken from HOME or the user database. Every missing part
 * is created with mode 0700, and the tool's cache folder is opened below XDG_CACHE_HOME.
 */
#include "desktop/linux/XdgFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "desktop/AnsiCodec.h"
#include "desktop/CacheFiles.h"
#include "desktop/DesktopServices.h"

namespace kelvora {
namespace {

// $HOME when it is an absolute path, else the home folder the user database gives.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // A missing entry, a relative pw_dir or a buffer too small for the entry (getpwuid_r then
    // fails) all end in the ServiceError below.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    throw ServiceError(
        "no home folder: HOME is not an absolute path and the user database has "
        "none for user " +
        std::to_string(::getuid()));
}

// Creates each missing folder of the absolute path.
void CreateFolders(const std::string& folder) {
    // Example: "/home/a/.config" makes "/home", "/home/a" and "/home/a/.config"; the root itself
    // is never made, and mkdir failures such as an existing folder are ignored.
    for (size_t end = 1; end <= folder.size(); ++end) {
        if (end == folder.size() || folder[end] == '/')
            ::mkdir(folder.substr(0, end).c_str(), 0700);
    }
}

}  // namespace

std::string XdgBaseFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    const std::string folder =
        value != nullptr && value[0] == '/' ? std::string(value) : HomeFolder() + "/" + underHome;
    CreateFolders(folder);
    return folder;
}

std::unique_ptr<CacheFiles> OpenUserCacheFolder() {
    try {
        // OpenCacheFolder may also return nullptr, which is passed on unchanged.
        return OpenCacheFolder(FromUtf8(XdgBaseFolder("XDG_CACHE_HOME", ".cache") + "/kelvora"));
    } catch (const ServiceError&) {
        return nullptr;  // no home folder: no cache
    }
}

}  // namespace kelvora
