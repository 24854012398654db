#pragma once
// The desktop services of the Qt window on Linux: the X11 services, with message boxes, the beep
// and the clipboard from Qt.
#include <string>
#include <vector>

#include "desktop/x11/X11Desktop.h"

class QWidget;

namespace kelvora {

class QtDesktop : public X11Desktop {
public:
    explicit QtDesktop(std::vector<std::string> arguments);

    // The main window: the owner of message boxes and, on X11, the sender of the copy-data
    // message.
    void SetMainWindow(QWidget* window);

    // The window notices the end through MainForm::Ended() and leaves its event loop.
    void EndProgram() override {}
    void ShowMessage(const std::u16string& text, MessageIcon icon,
                     const std::u16string& title) override;
    void Beep() override;
    void ClipboardClear() override;
    void ClipboardSetText(const std::u16string& text) override;
    std::u16string ClipboardGetText() override;

    // Called as the program ends: the clipboard text the tool still owns outlives it.
    void KeepClipboardAfterExit();

private:
    // True when the clipboard holds the tool's own text.
    bool OwnsClipboard();

    QWidget* mainWindow_ = nullptr;
};

}  // namespace kelvora
