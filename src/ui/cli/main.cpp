// kelvora-cli: the lookup engine without a window.
#include "address/AddressMatcher.h"
#include "desktop/Console.h"
#include "ui/cli/Commands.h"

int main(int argc, char** argv) {
    kelvora::AddressMatcher::LeaveTablesToProcessEnd();
    return kelvora::RunCommandLine(kelvora::ProgramArguments(argc, argv));
}
