// The keyword search as the window runs it: messages, progress bar, result list and status.
#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "postal/Search.h"

namespace kelvora {

void MainForm::SearchRecords() {
    if (records_.Count() == 0) {
        ShowWarning(u"データファイルがありません");
        EndProgram();
    }
    if (Control(ControlId::Text1).caption.empty()) {
        desktop_.ShowMessage(u"キーワードを入力して下さい", MessageIcon::None,
                             Control(ControlId::Form1).caption);
        return;
    }
    ClearResults();

    Rect bar = Control(ControlId::PictureNBar0).place;
    bar.left = 0;
    bar.width = clientWidth_;
    bar.top = Control(ControlId::Label2).place.top;
    SetPlace(ControlId::PictureNBar0, bar);
    SetProgressFill(0);
    SetVisible(ControlId::PictureNBar0, true);

    const SearchTerms terms = BuildSearchTerms(Control(ControlId::Text1).caption);
    results_ = FindMatches(records_, terms, [this](size_t examined) { SetProgressFill(examined); });
    Changed(ControlId::List1);

    SetVisible(ControlId::PictureNBar0, false);
    SetCaption(ControlId::Label2, results_.empty()
                                      ? std::u16string(u"見つかりませんでした")
                                      : u"検索終了  " + FromUtf8(std::to_string(results_.size())) +
                                            u" 件 見つかりました");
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
