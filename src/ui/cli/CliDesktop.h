#pragma once
// The services for the command-line program: the platform's files and folders, with messages on
// standard error and a clipboard that lives only in this process.
#include <string>
#include <vector>

#include "desktop/PlatformDesktop.h"

namespace kelvora {

class CliDesktop : public PlatformDesktop {
public:
    using PlatformDesktop::PlatformDesktop;

    void EndProgram() override {}
    void ShowMessage(const std::u16string& text, MessageIcon icon,
                     const std::u16string& title) override;
    void Beep() override {}
    void ClipboardClear() override { clipboard_.clear(); }
    void ClipboardSetText(const std::u16string& text) override { clipboard_ = text; }
    std::u16string ClipboardGetText() override { return clipboard_; }
    bool ActivateWindow(const std::u16string&) override { return false; }
    WindowId FindWindowByTitle(const std::u16string&) override { return 0; }
    void SendCopyDataMessage(WindowId, std::uint32_t, const std::string&) override {}

private:
    std::u16string clipboard_;
};

}  // namespace kelvora
