// kelvora-cli: the lookup engine without a window.
#include "desktop/Console.h"
#include "ui/cli/Commands.h"

int main(int argc, char** argv) {
    return kelvora::RunCommandLine(kelvora::ProgramArguments(argc, argv));
}
