#include "ui/cli/Output.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include "desktop/AnsiCodec.h"
#include "desktop/win32/ConsoleUtf8.h"
#endif

namespace kelvora {
namespace {

void Check(bool written) {
    if (!written || std::ferror(stdout)) throw OutputFailed{errno};
}

#ifdef _WIN32
bool IsConsoleStream(std::FILE* stream) {
    static const bool out = IsConsole(stdout), err = IsConsole(stderr);
    return stream == stdout ? out : err;
}
#else
bool IsConsoleStream(std::FILE*) { return false; }
#endif

// Writes to a console as characters; false when stream is no console.
bool WriteToConsole(std::FILE* stream, std::string_view utf8) {
    if (!IsConsoleStream(stream)) return false;
#ifdef _WIN32
    if (!WriteConsoleText(stream, FromUtf8(utf8)) && stream == stdout) throw OutputFailed{EIO};
#else
    (void)utf8;
#endif
    return true;
}

}  // namespace

bool OutputIsConsole() { return IsConsoleStream(stdout); }

void WriteOut(std::string_view utf8) {
    if (WriteToConsole(stdout, utf8)) return;
    WriteOutBytes(utf8);
}

void WriteOutBytes(std::string_view bytes) {
    Check(std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size());
}

void FlushOut() { Check(std::fflush(stdout) == 0); }

void WriteErr(std::string_view utf8) {
    if (WriteToConsole(stderr, utf8)) return;
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}

}  // namespace kelvora
