#pragma once
// Whole files as bytes: the one read and the one atomic replace that the desktop services and the
// preparation tool share. Each platform folder implements them.
#include <string>
#include <string_view>

namespace kelvora {

// The whole file; throws ServiceError naming the path and the reason.
std::string ReadFileBytes(const std::u16string& path);

// The whole file when it is a regular file (or a link to one) of at most maxBytes. A device, a
// pipe or a folder at path is refused at once, without waiting for a writer or reading it.
// Throws ServiceError naming the path: "PATH is not a regular file ...", "PATH is larger than
// N MiB", or the reason it could not be read.
std::string ReadRegularFileBytes(const std::u16string& path, size_t maxBytes);

// A file's new content, written whole and flushed to disk in a temporary file beside it but not yet
// in its place. Commit renames it over the target; dropped uncommitted, the temporary file is
// removed and the target is as it was. Several files are so replaced together: each is written
// first, then all are committed.
class PendingFile {
public:
    PendingFile(std::u16string target, std::u16string temporary);
    ~PendingFile();
    PendingFile(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    PendingFile& operator=(PendingFile&&) = delete;

    const std::u16string& TemporaryPath() const { return temporary_; }
    // Renames the temporary file over the target; throws ServiceError naming the target and the
    // reason (the temporary file is then removed).
    void Commit();

private:
    std::u16string target_, temporary_;
};

// Writes the bytes to a new temporary file in the target's folder, with the permissions of the
// file it will replace. Throws ServiceError naming the path and the reason, leaving nothing behind.
PendingFile WritePendingFile(const std::u16string& path, std::string_view bytes);

// Replaces the file whole (WritePendingFile, then Commit): a failed write leaves the old file as it
// was and no temporary file behind. Throws ServiceError naming the path and the reason.
void ReplaceFileBytes(const std::u16string& path, std::string_view bytes);

}  // namespace kelvora
