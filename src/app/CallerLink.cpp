// Caller mode: its set-up, the look-up of a code from the command line, and the close sequence
// that hands the pick back to the calling program.
#include <optional>

#include "app/MainForm.h"
#include "link/HandOff.h"

namespace kelvora {
namespace {

// In caller mode a failing step of the close sequence is skipped and the next one runs.
template <typename Step>
void SkipOnFailure(Step step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Instances of the tool that share a settings folder share the clipboard and the hand-off file:
// while one hands its pick to its caller (from the pick or the clipboard read until the message
// is handled or its wait ends), no other clears or sets the clipboard, writes the hand-off file
// or sends its message. The wait is longer than an exchange takes (the clipboard's second and the
// message's five); a lock not had by then is a failed step, skipped.
constexpr std::u16string_view kHandOffLockFileName = u"rvtC.lock";
constexpr int kHandOffLockTimeoutMs = 7000;

// Holds the hand-off lock, when there is one to hold, from its construction to its end.
class HandOffLock {
public:
    HandOffLock(DesktopServices& desktop, std::u16string path)
        : desktop_(desktop), path_(std::move(path)) {
        SkipOnFailure([&] { desktop_.AcquireLock(path_, kHandOffLockTimeoutMs); });
    }
    ~HandOffLock() {
        SkipOnFailure([&] { desktop_.ReleaseLock(path_); });
    }
    HandOffLock(const HandOffLock&) = delete;
    HandOffLock& operator=(const HandOffLock&) = delete;

private:
    DesktopServices& desktop_;
    std::u16string path_;
};

}  // namespace

void MainForm::SetUpCallerMode() {
    SetVisible(ControlId::Frame1, false);
    SetVisible(ControlId::Frame2, true);
    SetCaption(ControlId::Form1,
               Control(ControlId::Form1).caption + u" -" + desktop_.CommandLine());
    const HandOffLock lock(desktop_, PathInSettingsDir(kHandOffLockFileName));
    desktop_.ClipboardClear();
}

void MainForm::RunAutoLookup() {
    if (!request_.lookUpCode) return;
    SetKeywordText(CodeKeyword(request_.autoCode));
    SearchRecords();
    if (results_.size() != 1) return;
    SetCheckValue(ControlId::CheckClickOff, 1);
    SetCheckValue(ControlId::Check2, 1);
    // The pick sets the clipboard and closes, which hands it off and gives the lock up.
    SkipOnFailure([&] {
        desktop_.AcquireLock(PathInSettingsDir(kHandOffLockFileName), kHandOffLockTimeoutMs);
    });
    SetSelection(0);
}

void MainForm::FinishAndHandOff() {
    std::optional<HandOffLock> lock;
    if (request_.callerMode) lock.emplace(desktop_, PathInSettingsDir(kHandOffLockFileName));
    const std::u16string clip = desktop_.ClipboardGetText();
    if (request_.callerMode) {
        const std::u16string& title = request_.callerTitle;
        SkipOnFailure([&] { desktop_.ActivateWindow(title); });
        // Out of sight at once: a caller slow to answer the message keeps the tool waiting
        // without leaving a window on the screen that no longer responds.
        SetVisible(ControlId::Form1, false);
        std::u16string address;
        if (!Control(ControlId::Frame1).visible && Control(ControlId::Check2).value == 1) {
            address = Control(ControlId::Text1).caption;
        }
        SkipOnFailure([&] {
            desktop_.WriteTextFile(PathInSettingsDir(kHandOffFileName), HandOffText(clip, address));
        });
        SkipOnFailure([&] { SendCopyData(title, kCopyDataPayload); });
    }
    lock.reset();
    if (!request_.autoCode.empty()) return;
    if (request_.callerMode) {
        SkipOnFailure([&] { SaveSettings(); });
    } else {
        SaveSettings();
    }
}

void MainForm::SendCopyData(const std::u16string& title, std::u16string_view text) {
    const WindowId window = desktop_.FindWindowByTitle(title);
    if (window == 0) return;
    desktop_.SendCopyDataMessage(window, kCopyDataId, CopyDataBytes(text));
}

}  // namespace kelvora
