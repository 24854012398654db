#pragma once
// Form1 in Qt Widgets: every control is built from the layout table and named after it; user
// events go to the form model, and the controls it reports as changed are redrawn from it.
#include <QElapsedTimer>
#include <QWidget>
#include <array>

#include "app/MainForm.h"
#include "ui/qt/ResultListModel.h"

class QListView;

namespace kelvora {

class MainWindow : public QWidget {
public:
    explicit MainWindow(MainForm& form, QWidget* parent = nullptr);

    // Centres the window on its screen, shows it and gives Text1 the focus.
    void ShowCentred();

    QWidget* ControlWidget(ControlId id) const { return widgets_[static_cast<int>(id)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* Create(const ControlDesign& design);
    void SetUpTabOrder();
    void Connect();
    // Redraws the control from the form's state, without raising the widget's own signals.
    void Apply(ControlId id);
    void ApplyPlace(ControlId id);
    // Paints the progress bar now, at most once every kProgressRepaintMs.
    void RepaintProgress();
    void SyncListSelection();
    // Runs a forwarded event, then leaves the event loop at once when the program is to end.
    template <typename Event>
    void Forward(Event event);
    void ForwardResize();

    MainForm& form_;
    std::array<QWidget*, kControlCount> widgets_{};
    ResultListModel results_;
    QListView* list_ = nullptr;
    QElapsedTimer progressClock_;
    static constexpr qint64 kProgressRepaintMs = 30;
};

}  // namespace kelvora
