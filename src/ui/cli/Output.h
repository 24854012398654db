#pragma once
// kelvora-cli's standard output and error. Every write to standard output is checked: what cannot
// be written ends the command with OutputFailed, which the dispatch reports (a closed pipe
// quietly). Text goes to a Windows console as its characters, whatever the console's code page;
// to a file or pipe as the bytes given.
#include <string_view>

namespace kelvora {

struct OutputFailed {
    int error;  // errno of the failed write
};

// True when standard output is a console that takes characters rather than bytes (Windows).
bool OutputIsConsole();
// Writes UTF-8 text to standard output.
void WriteOut(std::string_view utf8);
// Writes bytes in another encoding to standard output, which is no console.
void WriteOutBytes(std::string_view bytes);
// Hands what is buffered to the system; throws OutputFailed when any of it was lost.
void FlushOut();
// Writes UTF-8 text to standard error.
void WriteErr(std::string_view utf8);

}  // namespace kelvora
