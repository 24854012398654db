#pragma once
#include <stdexcept>
#include <string>

namespace kelvora {

// A missing, unreadable or damaged input file, or an output that cannot be written. The message
// names the file and, where there is one, the line.
class InputError : public std::runtime_error {
public:
    explicit InputError(const std::string& what) : std::runtime_error(what) {}
    InputError(const std::string& source, size_t line, const std::string& what)
        : std::runtime_error(source + ", line " + std::to_string(line) + ": " + what) {}
};

}  // namespace kelvora
