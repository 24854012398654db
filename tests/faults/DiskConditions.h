#pragma once
// Ways to make the disk fail on purpose, also when the tests run as root (where permission bits
// alone stop nothing). Each is undone when the object goes out of scope.
#include <filesystem>
#include <string>

namespace kelvora::test {

// While alive, the calling thread has no CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH or CAP_FOWNER
// (when it is root), so permission bits and the sticky bit bind it as they bind a normal user.
class PermissionsBind {
public:
    PermissionsBind();
    ~PermissionsBind();
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

private:
    bool dropped_ = false;
    unsigned savedEffective_ = 0;
};

// While alive (and a PermissionsBind is too), the folder cannot be written to.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    // False when a file can still be created in it (then the row cannot run here).
    bool Effective() const;

private:
    std::filesystem::path folder_;
};

// A tmpfs of a few pages mounted on an empty folder; Mounted() is false where mounting is not
// allowed. Fill() takes every free byte.
class SmallTmpfs {
public:
    explicit SmallTmpfs(std::filesystem::path folder);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    void Fill();

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string reason_;
};

// While alive, no file of this process can grow beyond `bytes`; SIGXFSZ is ignored, so a write
// past the limit fails with EFBIG instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long savedCurrent_ = 0;
    unsigned long savedMaximum_ = 0;
    void (*savedHandler_)(int) = nullptr;
};

}  // namespace kelvora::test
