#pragma once
// The Linux services with other programs' windows on an X11 display (XWayland included): window
// lookup and activation by title, the copy-data message, and the clipboard keeper. A front-end
// adds the message box, the beep and the clipboard, and tells it the main window's X11 window.
#include <functional>
#include <string>

#include "desktop/linux/LinuxDesktop.h"
#include "desktop/x11/X11Windows.h"

namespace kelvora {

class X11Desktop : public LinuxDesktop {
public:
    using LinuxDesktop::LinuxDesktop;

    // The main window's X11 window, asked for when the copy-data message goes out (a window can
    // get its X11 window late). Until it is set, the tool is not on X11: other programs' windows
    // are not found and no message is sent.
    void SetSenderWindow(std::function<unsigned long()> senderWindow) {
        senderWindow_ = std::move(senderWindow);
    }

    bool ActivateWindow(const std::u16string& title) override;
    WindowId FindWindowByTitle(const std::u16string& title) override;
    void SendCopyDataMessage(WindowId window, std::uint32_t dwData,
                             const std::string& bytes) override;

protected:
    // Called as the program ends with the text it still owns on the clipboard (UTF-8): where no
    // clipboard manager will take it over, a keeper process goes on serving it.
    void KeepTextAfterExit(const std::string& text);
    // The clipboard's text asked of the other program that owns it, which has about a second to
    // answer; throws ServiceError naming the clipboard when it does not.
    std::u16string ClipboardTextOfOtherOwner();
    // True when the clipboard's owner, as the X server has it, is the main window's program.
    bool MainWindowOwnsClipboard();
    // Sends the main window an event that carries the server's current time (a toolkit takes
    // the clipboard with the time of the last event it saw).
    void SendServerTimeToMainWindow();

private:
    std::function<unsigned long()> senderWindow_;
    X11Windows x11_;
};

}  // namespace kelvora
