// Picking the selected result line: clipboard, beep, status, keyword box, close after a pick.
#include "app/MainForm.h"
#include "pick/PickText.h"
#include "postal/Search.h"

namespace kelvora {

void MainForm::PickResult() {
    // With no line selected (-1) there is nothing to pick, and results_ is not indexed.
    if (selected_ < 0) return;
    PickOptions options;
    options.dropPrefecture = Control(ControlId::CheckPref).value;
    options.postalMark = Control(ControlId::Check1_0).value;
    options.withAddress = Control(ControlId::Check1_1).value;
    // Caller mode is read from the window itself, since EnterCallerMode hides Frame1.
    options.callerMode = !Control(ControlId::Frame1).visible;
    const ResultFields fields =
        MatchFields(records_.Record(results_[static_cast<size_t>(selected_)]));
    const PickTexts texts = ComposePick(fields.code, fields.separator, fields.address, options);

    // SetKeywordText runs the text-change event at once, before the clipboard is written.
    SetKeywordText(texts.addressText);
    desktop_.ClipboardClear();
    desktop_.ClipboardSetText(texts.clipboardText);
    desktop_.Beep();
    SetCaption(ControlId::Label2, texts.clipboardText);
    // Only a plain check (1) closes after a pick, not grey (2); EndProgram never returns.
    if (Control(ControlId::CheckClickOff).value == 1) {
        FinishAndHandOff();
        EndProgram();
    }
}

}  // namespace kelvora
