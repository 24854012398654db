#pragma once
// The main window's state without a toolkit: the controls' captions, values, visibility and
// places, the result list and the record store, and the window procedures that change them.
// A front-end draws what this holds, forwards the user's events to it, and is told through
// onChanged which control to redraw. Events an operation raises itself (a new keyword text, a
// new list selection) run at once inside it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/FormLayout.h"
#include "desktop/DesktopServices.h"
#include "link/HandOffLock.h"
#include "link/LaunchRequest.h"
#include "postal/RecordStore.h"

namespace kelvora {

struct ControlState {
    std::u16string caption;  // captions, and the text of Text1
    int value = 0;           // check boxes: 0, 1 or 2 (grey)
    bool visible = true;
    Rect place;
};

inline constexpr std::u16string_view kDataFileName = u"qlKEN_ALL.CSV";
inline constexpr std::u16string_view kHelpFileName = u"ravto.htm";
inline constexpr int kEnterKey = 13;

class MainForm {
public:
    explicit MainForm(DesktopServices& desktop);

    // Called with each control whose caption, value, visibility or place changed (Form1 for the
    // window caption, and when the close sequence in caller mode hides the window; List1 for its
    // lines or selection). Set by the front-end.
    std::function<void(ControlId)> onChanged;

    // --- Events, forwarded by the front-end -----------------------------------------------
    // Window creation: the start-up sequence. Show the window afterwards unless Ended().
    void Start();
    void KeyPressInKeyword(int keyCode);
    // The keyword box's text changed (typed or pasted): it is cleaned and written back.
    void ChangeKeywordText(const std::u16string& text);
    // The list's selection changed to line index (-1: none); picks when it is a new line.
    void ChangeSelection(int index);
    // The user clicked a check box (or pressed Space on it): checked becomes unchecked, and
    // unchecked or grey becomes checked, as a two-state check box of the platform does; the
    // grey state only ever comes from a stored value.
    void ClickCheckBox(ControlId checkBox);
    void ClickImage(int index);
    // F1: opens the manual, as a click on the manual picture Image1(1) does.
    void PressHelpKey();
    void MouseMoveOverImage(int index);
    // A mouse move over the window background, List1, LabelVVer(0) or LabelVVer(1).
    void MouseMoveOverBackground();
    // The window was resized (and when first shown): outer size in twips, client size in pixels.
    void Resize(int outerWidthTwips, int outerHeightTwips, int clientWidth, int clientHeight);
    // The window is about to close: the close sequence, once. The close is never cancelled.
    void Close();

    // True once the program is to end (EndProgram, an unexpected error, or the close): the
    // front-end then ends without handling further events.
    bool Ended() const { return ended_; }

    // --- State ------------------------------------------------------------------------------
    const ControlState& Control(ControlId id) const { return controls_[static_cast<int>(id)]; }
    size_t ResultCount() const { return results_.size(); }
    std::u16string ResultLineAt(size_t line) const;
    int SelectedIndex() const { return selected_; }
    const RecordStore& Records() const { return records_; }
    const std::u16string& SettingsDir() const { return settingsDir_; }
    const std::u16string& AutoCode() const { return request_.autoCode; }

    // --- Window procedures (also used by the command-line front-end) -------------------------
    std::u16string DataFilePath();
    std::u16string HelpFilePath();
    // Fills the record store from the data file at path.
    void LoadRecords(const std::u16string& path);
    // Takes records prepared elsewhere (a cache of an earlier load) in place of loading them.
    void UseRecords(RecordStore records) { records_ = std::move(records); }
    void SearchRecords();
    void PickResult();
    void InitSettingsDir();
    void LoadSettings();
    void SaveSettings();
    // Caller mode: Frame1 (the clipboard settings) hidden, Frame2 (the caller's) shown.
    void EnterCallerMode();
    void SetUpCallerMode();
    void RunAutoLookup();
    void FinishAndHandOff();
    void SendCopyData(const std::u16string& title, std::u16string_view text);

    // Runs one operation as an event handler: ends the program on EndProgram or on an unexpected
    // error, which is reported first, naming what failed.
    void RunEvent(const std::function<void()>& operation);

    // Setters that raise the events a change of the control raises.
    void SetKeywordText(const std::u16string& text);
    void SetSelection(int index);
    void SetCheckValue(ControlId checkBox, int value);
    void SetCaption(ControlId id, std::u16string caption);
    void SetVisible(ControlId id, bool visible);
    void SetPlace(ControlId id, Rect place);

private:
    ControlState& Mutable(ControlId id) { return controls_[static_cast<int>(id)]; }
    void Changed(ControlId id);
    [[noreturn]] void EndProgram();
    void ShowWarning(const std::u16string& text);
    void OpenPage(const std::u16string& target);
    std::u16string PathInSettingsDir(std::u16string_view fileName) const;
    std::u16string PathInProgramFolder(std::u16string_view fileName);
    void ClearResults();
    void ShowProgressBar();
    void TakeHandOffLock(const std::function<void()>& beforeWaiting = {});
    void SetProgressFill(size_t examined);

    DesktopServices& desktop_;
    std::array<ControlState, kControlCount> controls_;
    RecordStore records_;
    std::vector<std::uint32_t> results_;
    int selected_ = -1;
    std::u16string settingsDir_;
    LaunchRequest request_;
    HandOffLock handOffLock_;
    int clientWidth_ = kDesignClientWidth;
    bool ended_ = false;
    bool closed_ = false;
};

// "データ：2018/8/31   (Ver. 22.00)   " for a data file of 31 August 2018.
std::u16string BannerText(const LocalTime& dataFileTime);

}  // namespace kelvora
