/*
 * Builds the names of temporary files written beside a target, target + ".tmp" + pid + "." +
 * random characters, and reads the writer's process id back from such a name. TemporaryFileWriter
 * returns 0 for any name not of that form.
 */
#include "desktop/TemporaryFiles.h"

#include <algorithm>
#include <charconv>

namespace kelvora {
namespace {

constexpr std::string_view kMarker = ".tmp";
constexpr size_t kRandomLength = 6;  // the fewest random characters a writer appends

bool IsAsciiAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string TemporaryFileStem(std::string_view targetName, unsigned long pid) {
    return std::string(targetName) + std::string(kMarker) + std::to_string(pid) + ".";
}

// For target "a.csv", "a.csv.tmp123.Xy9k2Q" and "a.csv.tmp123" both give 123, while
// "a.csv.tmp123.Xy9" (fewer than six random characters) gives 0.
unsigned long TemporaryFileWriter(std::string_view fileName, std::string_view targetName) {
    if (targetName.empty() || !fileName.starts_with(targetName)) return 0;
    std::string_view rest = fileName.substr(targetName.size());
    if (!rest.starts_with(kMarker)) return 0;
    rest.remove_prefix(kMarker.size());
    unsigned long pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    // A leading zero is refused, so each pid has one spelling and a pid of 0 is never returned as
    // a writer.
    if (error != std::errc() || end == rest.data() || rest.front() == '0') return 0;
    rest.remove_prefix(static_cast<size_t>(end - rest.data()));
    if (rest.empty()) return pid;  // the older form
    if (rest.size() < 1 + kRandomLength || rest.front() != '.') return 0;
    rest.remove_prefix(1);
    return std::all_of(rest.begin(), rest.end(), IsAsciiAlphanumeric) ? pid : 0;
}

}  // namespace kelvora
