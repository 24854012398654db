// The keyword search as the window runs it: messages, progress bar, result list and status.
#include "app/KeywordSearch.h"
#include "app/MainForm.h"

namespace kelvora {

void MainForm::SearchRecords() {
    SearchOutcome outcome = SearchKeyword(records_, Control(ControlId::Text1).caption,
                                          {[this] {
                                               ClearResults();
                                               ShowProgressBar();
                                           },
                                           [this](size_t examined) { SetProgressFill(examined); }});
    switch (outcome.status) {
        case SearchStatus::NoRecords:
            ShowWarning(outcome.text);
            EndProgram();
        case SearchStatus::NoKeyword:
            desktop_.ShowMessage(outcome.text, MessageIcon::None,
                                 Control(ControlId::Form1).caption);
            return;
        case SearchStatus::Searched:
            break;
    }
    results_ = std::move(outcome.matches);
    Changed(ControlId::List1);
    SetVisible(ControlId::PictureNBar0, false);
    SetCaption(ControlId::Label2, outcome.text);
}

void MainForm::ShowProgressBar() {
    Rect bar = Control(ControlId::PictureNBar0).place;
    bar.left = 0;
    bar.width = clientWidth_;
    bar.top = Control(ControlId::Label2).place.top;
    SetPlace(ControlId::PictureNBar0, bar);
    SetProgressFill(0);
    SetVisible(ControlId::PictureNBar0, true);
}

// The fill covers examined / RecordCount of the bar's inside; the front-end is told only when
// that moves it by a whole pixel.
void MainForm::SetProgressFill(size_t examined) {
    const int inner = Control(ControlId::PictureNBar0).place.width - 2 * kPictureBoxBorder;
    const int width = records_.Count() == 0
                          ? 0
                          : static_cast<int>(static_cast<double>(examined) /
                                             static_cast<double>(records_.Count()) * inner);
    Rect fill = Control(ControlId::ShapeNBar1).place;
    fill.width = width;
    SetPlace(ControlId::ShapeNBar1, fill);
}

}  // namespace kelvora
