#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvora {

// The text with its control characters (C0, DEL and C1, such as a NUL, an escape or a CSI) written
// as visible escapes (\x00, \x1B, \u009B), so that a message quoting a file's content or an
// archive's entry name prints whole and cannot drive the terminal.
std::string EscapeControlCharacters(std::string_view utf8);

// A missing, unreadable or damaged input file, or an output that cannot be written. The message
// names the file and, where there is one, the line; its control characters are escaped.
class InputError : public std::runtime_error {
public:
    explicit InputError(const std::string& what)
        : std::runtime_error(EscapeControlCharacters(what)) {}
    InputError(const std::string& source, size_t line, const std::string& what)
        : InputError(source + ", line " + std::to_string(line) + ": " + what) {}
};

}  // namespace kelvora
