#pragma once
// The non-window services on Linux: the POSIX ones, with the program folder from /proc, the XDG
// configuration folder and xdg-open. Front-ends derive from it and add the window services
// (message box, beep, clipboard, window lookup and the copy-data message).
#include "desktop/posix/PosixDesktop.h"

namespace kelvora {

class LinuxDesktop : public PosixDesktop {
public:
    using PosixDesktop::PosixDesktop;

    std::u16string ProgramFolder() override;
    // $XDG_CONFIG_HOME, else ~/.config (the home folder from the user database when HOME is unset
    // or relative); created when missing, as the XDG rules ask.
    std::u16string AppDataFolder() override;
    // xdg-open with the target as its one argument; no shell is involved. Its own failures (no
    // viewer for the target) stay with it, as the viewer's do on Windows.
    void OpenWithShell(const std::u16string& target) override;
};

}  // namespace kelvora
