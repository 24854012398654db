#pragma once
// Console programs on Windows: main's argv is in the system code page and the console shows the
// output code page, so a program that speaks UTF-8 takes its arguments from here.
#include <string>
#include <vector>

namespace kelvora {

// Switches the console's output to UTF-8 and returns the arguments after the program path,
// in UTF-8, split by the usual Windows rules.
std::vector<std::string> Utf8ConsoleArguments();

}  // namespace kelvora
