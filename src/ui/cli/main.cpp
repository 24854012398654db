// kelvora-cli: the lookup engine without a window.
#include <string>
#include <vector>

#include "ui/cli/Commands.h"
#ifdef _WIN32
#include "desktop/win32/ConsoleUtf8.h"
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    (void)argc, (void)argv;
    const std::vector<std::string> arguments = kelvora::Utf8ConsoleArguments();
#else
    const std::vector<std::string> arguments(argv + 1, argv + argc);
#endif
    return kelvora::RunCommandLine(arguments);
}
