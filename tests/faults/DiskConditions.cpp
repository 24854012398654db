/*
 * Test fixtures that make disk access fail on purpose, each built as a scope guard whose
 * constructor records the prior state and whose destructor restores it. They are independent, but
 * folder permissions only bind root once its capabilities are dropped, so a test keeps both
 * objects alive together.
 */
#include "DiskConditions.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

namespace kelvora::test {
namespace {

namespace fs = std::filesystem;

// All three capability numbers are below 32, so they live in the first 32-bit word, data[0].
constexpr unsigned kOwnerBypassBits =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

struct Capabilities {
    // Version 3 with pid 0 reads and writes the calling thread's own capability sets.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

bool GetCapabilities(Capabilities& caps) {
    return ::syscall(SYS_capget, &caps.header, caps.data) == 0;
}

bool SetCapabilities(Capabilities& caps) {
    return ::syscall(SYS_capset, &caps.header, caps.data) == 0;
}

}  // namespace

PermissionsBind::PermissionsBind() {
    Capabilities caps;
    // Non-root or a failed capget leaves dropped_ false, so the destructor restores nothing.
    if (::geteuid() != 0 || !GetCapabilities(caps)) return;
    savedEffective_ = caps.data[0].effective;
    // Only the effective set is cleared; the permitted set keeps the bits, so the destructor can
    // raise them again.
    caps.data[0].effective &= ~kOwnerBypassBits;
    dropped_ = SetCapabilities(caps);
}

PermissionsBind::~PermissionsBind() {
    if (!dropped_) return;
    Capabilities caps;
    if (!GetCapabilities(caps)) return;
    caps.data[0].effective = savedEffective_;
    SetCapabilities(caps);
}

ReadOnlyFolder::ReadOnlyFolder(fs::path folder) : folder_(std::move(folder)) {
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
}

ReadOnlyFolder::~ReadOnlyFolder() { fs::permissions(folder_, fs::perms::owner_all); }

bool ReadOnlyFolder::Effective() const {
    const fs::path probe = folder_ / "probe";
    // O_EXCL forces a real create. Failure means the folder resists writing; success removes the
    // probe and reports false.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
}

SmallTmpfs::SmallTmpfs(fs::path folder) : folder_(std::move(folder)) {
    if (::mount("kelvora-faults", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k") !=
        0) {
        reason_ = std::string("cannot mount a tmpfs on ") + folder_.string() + ": " +
                  std::strerror(errno);
        return;
    }
    mounted_ = true;
}

SmallTmpfs::~SmallTmpfs() {
    // MNT_DETACH unmounts even while the filler or other files are still open.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallTmpfs::Fill() {
    const fs::path filler = folder_ / "filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    const char block[4096] = {};
    // Stops when write returns 0 or -1, typically ENOSPC once the 16k are used.
    while (::write(fd, block, sizeof block) > 0) {
    }
    ::close(fd);
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    savedCurrent_ = limit.rlim_cur;
    savedMaximum_ = limit.rlim_max;
    // SIGXFSZ is ignored before the limit drops, so no write in between can kill the process.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    const rlimit limit{savedCurrent_, savedMaximum_};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, savedHandler_);
}

}  // namespace kelvora::test
