#pragma once
// What a command-line program needs of the system's console; each platform implements it. On
// Windows main's argv is in the system code page and a console shows bytes in its own code page,
// so the arguments come from here in UTF-8 and text goes to a console as characters.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// The arguments after the program path, in UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// True when stream (stdout or stderr) is a console that takes characters rather than bytes.
bool IsCharacterConsole(std::FILE* stream);

// Writes text to the console behind stream (IsCharacterConsole), after what stream has buffered.
// False when the console took not all of it.
bool WriteToCharacterConsole(std::FILE* stream, std::u16string_view text);

// Standard output takes bytes as they are, with no line-end translation.
void UseBinaryStandardOutput();

}  // namespace kelvora
