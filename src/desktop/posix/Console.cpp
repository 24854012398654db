#include "desktop/Console.h"

namespace kelvora {

// A Unix terminal takes the program's bytes, and its arguments are bytes already.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool IsCharacterConsole(std::FILE*) { return false; }

bool WriteToCharacterConsole(std::FILE*, std::u16string_view) { return false; }

void UseBinaryStandardOutput() {}

}  // namespace kelvora
