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

// Replaces the file whole: the bytes go to a temporary file in the same folder, which is flushed
// to disk and then renamed over the target, so a failed write leaves the old file as it was and
// no temporary file behind. Throws ServiceError naming the path and the reason.
void ReplaceFileBytes(const std::u16string& path, std::string_view bytes);

}  // namespace kelvora
