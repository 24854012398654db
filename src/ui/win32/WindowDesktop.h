#pragma once
// The window program's services: the platform's, with EndProgram ending the message loop.
#include "desktop/win32/Win32Desktop.h"

namespace kelvora {

class WindowDesktop : public Win32Desktop {
public:
    // The form model stops handling events once it has ended; leaving the message loop then
    // ends the program without a close request, so the close sequence does not run.
    void EndProgram() override { PostQuitMessage(0); }
};

}  // namespace kelvora
