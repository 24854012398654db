#pragma once
// Console programs on Windows: main's argv is in the system code page, and a console shows bytes
// in its own output code page, so a program that speaks UTF-8 takes its arguments from here and
// writes to a console in wide characters, which read right whatever the code page is.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// The arguments after the program path, in UTF-8, split by the usual Windows rules.
std::vector<std::string> Utf8ConsoleArguments();

// True when stream (stdout or stderr) is a console rather than a file or pipe.
bool IsConsole(std::FILE* stream);

// Writes text to the console behind stream (IsConsole) with WriteConsoleW, after what stream has
// buffered. False when the console took not all of it.
bool WriteConsoleText(std::FILE* stream, std::u16string_view text);

}  // namespace kelvora
