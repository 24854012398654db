#pragma once
// The desktop services of the Qt window on Linux: the platform's files and folders, with message
// boxes, the beep and the clipboard from Qt, and other programs' windows from X11.
#include <memory>
#include <string>
#include <vector>

#include "PlatformDesktop.h"
#include "X11Windows.h"

class QWidget;

namespace kelvora {

class QtDesktop : public PlatformDesktop {
  public:
    explicit QtDesktop(std::vector<std::string> arguments);

    // The main window: the owner of message boxes and the sender of the copy-data message.
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }

    // The window notices the end through MainForm::Ended() and leaves its event loop.
    void EndProgram() override {}
    void ShowMessage(const std::u16string& text, MessageIcon icon,
                     const std::u16string& title) override;
    void Beep() override;
    void ClipboardClear() override;
    void ClipboardSetText(const std::u16string& text) override;
    std::u16string ClipboardGetText() override;
    bool ActivateWindow(const std::u16string& title) override;
    WindowId FindWindowByTitle(const std::u16string& title) override;
    void SendCopyDataMessage(WindowId window, std::uint32_t dwData,
                             const std::string& bytes) override;

    // Called as the program ends: when the clipboard still holds our text and no clipboard
    // manager will take it over, a keeper process goes on serving it.
    void KeepClipboardAfterExit();

  private:
    // Other programs' windows exist only on an X11 display (XWayland included).
    bool OnX11() const;

    QWidget* mainWindow_ = nullptr;
    X11Windows x11_;
};

}  // namespace kelvora
