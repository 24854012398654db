/*
 * Connects the portable console calls to the Windows helpers: arguments come from the wide command
 * line, the console tests are cached per stream, and console text goes out as wide characters.
 */
#include "desktop/Console.h"

#include <fcntl.h>
#include <io.h>

#include "desktop/win32/ConsoleUtf8.h"

namespace kelvora {

std::vector<std::string> ProgramArguments(int, char**) { return Utf8ConsoleArguments(); }

bool IsCharacterConsole(std::FILE* stream) {
    // Each stream is tested once per process; any stream other than stdout gets stderr's answer.
    static const bool out = IsConsole(stdout), err = IsConsole(stderr);
    return stream == stdout ? out : err;
}

bool WriteToCharacterConsole(std::FILE* stream, std::u16string_view text) {
    return WriteConsoleText(stream, text);
}

void UseBinaryStandardOutput() { _setmode(_fileno(stdout), _O_BINARY); }

}  // namespace kelvora
