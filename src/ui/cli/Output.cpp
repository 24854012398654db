/*
 * Sends text to a character console as characters when there is one, and otherwise writes the
 * bytes with fwrite. Only failures on standard output throw OutputFailed; writes to standard error
 * are not checked.
 */
#include "ui/cli/Output.h"

#include <cerrno>
#include <cstdio>

#include "desktop/AnsiCodec.h"
#include "desktop/Console.h"

namespace kelvora {
namespace {

void Check(bool written) {
    // ferror also catches a failure from an earlier buffered write that fwrite's count did not
    // show.
    if (!written || std::ferror(stdout)) throw OutputFailed{errno};
}

// Writes to a console as characters; false when stream is no console.
bool WriteToConsole(std::FILE* stream, std::string_view utf8) {
    if (!IsCharacterConsole(stream)) return false;
    // A failed console write ends the command only on standard output; on standard error it is
    // ignored.
    if (!WriteToCharacterConsole(stream, FromUtf8(utf8)) && stream == stdout)
        throw OutputFailed{EIO};
    return true;
}

}  // namespace

bool OutputIsConsole() { return IsCharacterConsole(stdout); }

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
