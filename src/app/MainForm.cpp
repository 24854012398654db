/*
 * The form model. Each control's caption, value, visibility and place are seeded from the layout
 * table and changed only through setters, which call onChanged only when the value really differs.
 * User events run inside RunEvent: once an operation ends the program, or throws anything else,
 * the model is marked ended and every later event is dropped. Close runs the hand-off sequence at
 * most once.
 */
#include "app/MainForm.h"

#include <algorithm>

#include "app/HomePage.h"
#include "app/KeywordSearch.h"
#include "desktop/AnsiCodec.h"
#include "desktop/Version.h"
#include "postal/Search.h"

namespace kelvora {
namespace {

// Unwinds an operation after EndProgram; caught by RunEvent.
struct ProgramEnd {};

constexpr std::u16string_view kUnexpectedError =
    u"予期しないエラーが発生したため、プログラムを終了します。\n\n";

// What the keyword box keeps of a text: its first characters up to the box's bound.
std::u16string_view Bounded(std::u16string_view text) { return text.substr(0, kKeywordMaxLength); }

}  // namespace

// Each control's state slot is filled from its design row, indexed by the row's id.
MainForm::MainForm(DesktopServices& desktop) : desktop_(desktop) {
    for (const ControlDesign& design : FormLayout()) {
        controls_[static_cast<int>(design.id)] = {std::u16string(design.caption), design.value,
                                                  design.visible, design.place};
    }
}

// With no listener set, changes are kept in the model and nobody is told.
void MainForm::Changed(ControlId id) {
    if (onChanged) onChanged(id);
}

// A ProgramEnd only marks the model ended, because EndProgram has already told the desktop. Any
// other exception shows its text in a warning, ends the program and marks the model ended.
void MainForm::RunEvent(const std::function<void()>& operation) {
    if (ended_) return;
    try {
        operation();
    } catch (const ProgramEnd&) {
        ended_ = true;
    } catch (const std::exception& error) {
        desktop_.ShowMessage(std::u16string(kUnexpectedError) + FromUtf8(error.what()),
                             MessageIcon::Warning, Control(ControlId::Form1).caption);
        desktop_.EndProgram();
        ended_ = true;
    }
}

void MainForm::EndProgram() {
    desktop_.EndProgram();
    throw ProgramEnd{};
}

void MainForm::ShowWarning(const std::u16string& text) {
    desktop_.ShowMessage(text, MessageIcon::Warning, Control(ControlId::Form1).caption);
}

// --- Setters ---------------------------------------------------------------------------------

void MainForm::SetKeywordText(const std::u16string& text) {
    // The text is cut to 1000 units first and then cleaned, so removed line ends can leave it
    // shorter than the bound. An unchanged result fires no notification.
    std::u16string cleaned = CleanKeyword(Bounded(text), desktop_.LineEnd());
    if (cleaned == Control(ControlId::Text1).caption) return;
    Mutable(ControlId::Text1).caption = std::move(cleaned);
    Changed(ControlId::Text1);
}

void MainForm::SetSelection(int index) {
    // Rejects the current index, anything below -1 and anything past the results; -1 clears the
    // selection. Clicking the same row twice therefore picks it once.
    if (index == selected_ || index < -1 || index >= static_cast<int>(results_.size())) return;
    selected_ = index;
    Changed(ControlId::List1);
    PickResult();
}

void MainForm::SetCheckValue(ControlId checkBox, int value) {
    if (Control(checkBox).value == value) return;
    Mutable(checkBox).value = value;
    Changed(checkBox);
}

void MainForm::SetCaption(ControlId id, std::u16string caption) {
    if (Control(id).caption == caption) return;
    Mutable(id).caption = std::move(caption);
    Changed(id);
}

void MainForm::SetVisible(ControlId id, bool visible) {
    if (Control(id).visible == visible) return;
    Mutable(id).visible = visible;
    Changed(id);
}

// Compared field by field, since Rect defines no equality.
void MainForm::SetPlace(ControlId id, Rect place) {
    const Rect& old = Control(id).place;
    if (old.left == place.left && old.top == place.top && old.width == place.width &&
        old.height == place.height) {
        return;
    }
    Mutable(id).place = place;
    Changed(id);
}

// --- Events ----------------------------------------------------------------------------------

void MainForm::KeyPressInKeyword(int keyCode) {
    if (keyCode == kEnterKey) RunEvent([this] { SearchRecords(); });
}

void MainForm::ChangeKeywordText(const std::u16string& text) {
    RunEvent([&] {
        // The box already holds the typed text; cleaning writes back only what it changes.
        Mutable(ControlId::Text1).caption = text;
        const std::u16string cleaned = CleanKeyword(Bounded(text), desktop_.LineEnd());
        // For example, a paste of "abc\r\n" cleans to "abc", which differs from the pasted text
        // and is written back with a notification.
        if (cleaned != text) SetKeywordText(cleaned);
    });
}

void MainForm::ChangeSelection(int index) {
    RunEvent([&] { SetSelection(index); });
}

void MainForm::ClickCheckBox(ControlId checkBox) {
    if (ended_) return;
    // Any value other than 1 becomes 1. The click runs outside RunEvent, so it checks ended_
    // itself.
    Mutable(checkBox).value = Control(checkBox).value == 1 ? 0 : 1;
    Changed(checkBox);
}

void MainForm::ClickImage(int index) {
    RunEvent([&] {
        // The highlight is hidden first, whichever picture was clicked. An index other than 0–2
        // does nothing further.
        SetVisible(ControlId::ShapeCMask0, false);
        if (index == 0) {
            SearchRecords();
        } else if (index == 1) {
            OpenPage(HelpFilePath());
        } else if (index == 2) {
            OpenPage(HomePageTarget(kConfiguredHomePage, HelpFilePath(), desktop_.PathSeparator()));
        }
    });
}

// A launcher that cannot be started, or that can open nothing (no web browser), is told to the
// user, with the page's path to open by hand; the user can go on using the tool.
void MainForm::OpenPage(const std::u16string& target) {
    try {
        desktop_.OpenWithShell(target);
    } catch (const LaunchError& error) {
        desktop_.ShowMessage(u"「" + FromUtf8(error.Launcher()) +
                                 u"」を起動できませんでした。\n\n" + FromUtf8(error.Reason()),
                             MessageIcon::None, Control(ControlId::Form1).caption);
    } catch (const ViewerError& error) {
        desktop_.ShowMessage(
            u"次のページを開けませんでした。ブラウザーで開いてください。\n"
            u"The page could not be opened; open it in a web browser:\n\n" +
                target + u"\n\n" + FromUtf8(error.Reason()),
            MessageIcon::None, Control(ControlId::Form1).caption);
    }
}

void MainForm::PressHelpKey() { ClickImage(ImageIndex(ControlId::Image1_1)); }

void MainForm::MouseMoveOverImage(int index) {
    if (ended_) return;
    // The yellow mask takes the hovered picture's exact place.
    SetPlace(ControlId::ShapeCMask0, Control(ImageControl(index)).place);
    SetVisible(ControlId::ShapeCMask0, true);
}

void MainForm::MouseMoveOverBackground() {
    if (ended_) return;
    SetVisible(ControlId::ShapeCMask0, false);
}

void MainForm::Resize(int outerWidthTwips, int outerHeightTwips, int clientWidth,
                      int clientHeight) {
    if (ended_) return;
    // The client width is kept even when the window is below 2000 by 3500 twips and the bands are
    // left as they are.
    clientWidth_ = clientWidth;
    if (outerWidthTwips < 2000 || outerHeightTwips < 3500) return;
    for (ControlId band : {ControlId::LabelVVer0, ControlId::LabelVVer1, ControlId::Label2}) {
        Rect place = Control(band).place;
        place.width = clientWidth;
        SetPlace(band, place);
    }
    Rect status = Control(ControlId::Label2).place;
    // With client height 362 and a status band 17 high, the band's top is 345. A list whose top is
    // 152 then gets height 362 - 17 - 152 = 193, and never less than 0.
    status.top = clientHeight - status.height;
    SetPlace(ControlId::Label2, status);
    Rect list = Control(ControlId::List1).place;
    list.width = clientWidth;
    list.height = std::max(0, clientHeight - status.height - list.top);
    SetPlace(ControlId::List1, list);
}

void MainForm::Close() {
    if (ended_ || closed_) return;
    // closed_ is set before the sequence runs, so a second close during it returns at once. ended_
    // is set afterwards whether or not the sequence threw.
    closed_ = true;
    RunEvent([this] { FinishAndHandOff(); });
    ended_ = true;
}

// --- Results ---------------------------------------------------------------------------------

std::u16string MainForm::ResultLineAt(size_t line) const {
    // results_ holds record indices in the store, and line must be below results_.size().
    return ResultLine(records_.Record(results_[line]));
}

void MainForm::ClearResults() {
    results_.clear();
    // The selection is cleared along with the list so it never points past the new results.
    selected_ = -1;
    Changed(ControlId::List1);
}

std::u16string MainForm::PathInProgramFolder(std::u16string_view fileName) {
    return desktop_.ProgramFolder() + desktop_.PathSeparator() + std::u16string(fileName);
}

std::u16string MainForm::HelpFilePath() { return PathInProgramFolder(kHelpFileName); }

std::u16string MainForm::DataFilePath() { return PathInProgramFolder(kDataFileName); }

std::u16string MainForm::PathInSettingsDir(std::u16string_view fileName) const {
    return settingsDir_ + desktop_.PathSeparator() + std::u16string(fileName);
}

std::u16string BannerText(const LocalTime& time) {
    auto number = [](int value) { return FromUtf8(std::to_string(value)); };
    const int minor = ProgramVersion::kMinor;
    // The minor number is padded to two digits (5 shows as .05, 12 as .12); year, month and day
    // are not padded.
    return u"データ：" + number(time.year) + u"/" + number(time.month) + u"/" + number(time.day) +
           u"   (Ver. " + number(ProgramVersion::kMajor) + u"." + (minor < 10 ? u"0" : u"") +
           number(minor) + u")   ";
}

}  // namespace kelvora
