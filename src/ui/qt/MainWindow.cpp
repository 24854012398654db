#include "ui/qt/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>

#include "ui/qt/Fonts.h"
#include "ui/qt/ShapeWidget.h"

namespace kelvora {
namespace {

// Every result line is one text line high, so that the list's height can hold whole lines.
class OneLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), option.fontMetrics.height()};
    }
};

QColor Colour(std::int32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

QString Text(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

bool HasColour(std::int32_t colour) { return colour != kDefaultColour && colour != kTransparent; }

// Colours from the table; a background fills the widget's own background role, which differs
// between kinds (a check box paints its Button role, a list its Base role).
void Paint(QWidget* widget, const ControlDesign& design) {
    const bool scrolled = qobject_cast<QAbstractScrollArea*>(widget) != nullptr;
    const QPalette::ColorRole background = scrolled ? QPalette::Base : widget->backgroundRole();
    const QPalette::ColorRole text = scrolled ? QPalette::Text : widget->foregroundRole();
    QPalette palette = widget->palette();
    if (HasColour(design.background)) {
        palette.setColor(background, Colour(design.background));
        // Text boxes and lists paint their Base role themselves.
        widget->setAutoFillBackground(background != QPalette::Base);
    }
    if (HasColour(design.foreground)) palette.setColor(text, Colour(design.foreground));
    widget->setPalette(palette);
}

bool IsEnter(const QKeyEvent& key) {
    const bool enterKey = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Ctrl+Enter types a line feed and Alt+Enter nothing; Ctrl+M types a carriage return.
    const auto others =
        key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool controlM = key.key() == Qt::Key_M && others == Qt::ControlModifier;
    return (enterKey && others == Qt::NoModifier) || controlM;
}

// The control's name in the table, and what assistive technology tells of it.
void Name(QWidget* widget, const ControlDesign& design) {
    widget->setObjectName(
        QString::fromUtf8(design.name.data(), static_cast<qsizetype>(design.name.size())));
    const AccessibleText& accessible = Accessible(design.id);
    widget->setAccessibleName(Text(accessible.name));
    widget->setAccessibleDescription(Text(accessible.description));
}

}  // namespace

MainWindow::MainWindow(MainForm& form, QWidget* parent)
    : QWidget(parent), form_(form), results_(form) {
    const ControlDesign& window = Design(ControlId::Form1);
    widgets_[static_cast<int>(ControlId::Form1)] = this;
    Name(this, window);
    setFont(FontFor(window.font));
    Paint(this, window);
    setMouseTracking(true);
    installEventFilter(this);
    QIcon icon;
    for (int size : {16, 32, 48, 256}) icon.addFile(QString(":/artwork/kelvora-%1.png").arg(size));
    setWindowIcon(icon);

    // The table runs front to back; Qt stacks later siblings above earlier ones.
    const auto& layout = FormLayout();
    for (auto design = layout.rbegin(); design != layout.rend(); ++design) {
        if (design->id != ControlId::Form1)
            widgets_[static_cast<int>(design->id)] = Create(*design);
    }
    // Children of frames and of the picture box come before their parents in the table.
    for (const ControlDesign& design : layout) {
        if (design.id != ControlId::Form1 && design.parent != ControlId::Form1) {
            ControlWidget(design.id)->setParent(ControlWidget(design.parent));
        }
    }
    for (const ControlDesign& design : layout) Apply(design.id);
    resize(kDesignClientWidth, kDesignClientHeight);
    SetUpTabOrder();
    Connect();
    form_.onChanged = [this](ControlId id) { Apply(id); };
}

QWidget* MainWindow::Create(const ControlDesign& design) {
    QWidget* parent = this;
    QWidget* widget = nullptr;
    switch (design.kind) {
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(parent);
            Paint(box, design);
            widget = box;
            break;
        }
        case ControlKind::Frame: {
            auto* frame = new QGroupBox(parent);
            Paint(frame, design);
            widget = frame;
            break;
        }
        case ControlKind::PictureBox: {
            auto* box = new QFrame(parent);
            box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            box->setLineWidth(kPictureBoxBorder);
            // The platform's default background, not the window's pale green it would inherit.
            QPalette palette = box->palette();
            palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
            box->setPalette(palette);
            box->setAutoFillBackground(true);
            box->setFocusPolicy(Qt::TabFocus);
            widget = box;
            break;
        }
        case ControlKind::Shape:
            widget = new ShapeWidget(Colour(design.background), design.id == ControlId::ShapeCMask0,
                                     parent);
            break;
        case ControlKind::ListBox: {
            list_ = new QListView(parent);
            list_->setModel(&results_);
            list_->setUniformItemSizes(true);
            list_->setItemDelegate(new OneLineDelegate(list_));
            list_->setSelectionMode(QAbstractItemView::SingleSelection);
            list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
            list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list_->setTextElideMode(Qt::ElideNone);  // long lines are cut at the edge
            Paint(list_, design);
            list_->viewport()->setMouseTracking(true);
            list_->viewport()->installEventFilter(this);
            widget = list_;
            break;
        }
        case ControlKind::TextBox: {
            auto* edit = new QLineEdit(parent);
            edit->setMaxLength(kKeywordMaxLength);
            Paint(edit, design);
            widget = edit;
            break;
        }
        case ControlKind::Image: {
            auto* picture = new QLabel(parent);
            picture->setPixmap(QPixmap(
                QString(":/artwork/%1.png")
                    .arg(QString::fromUtf8(design.artwork.data(),
                                           static_cast<qsizetype>(design.artwork.size())))));
            picture->setToolTip(Text(design.tooltip));
            widget = picture;
            break;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(parent);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(
                (design.align == TextAlign::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
            if (design.border) label->setFrameStyle(QFrame::Box | QFrame::Plain);
            // The text starts right inside the border: a framed label's default indent would push
            // it down by half an "x" and cut the bottom of the status line's kanji.
            label->setIndent(0);
            Paint(label, design);
            widget = label;
            break;
        }
        case ControlKind::Window:
            break;
    }
    Name(widget, design);
    widget->setFont(FontFor(design.font));
    if (design.kind == ControlKind::Label || design.kind == ControlKind::Image ||
        design.kind == ControlKind::Frame || design.kind == ControlKind::Shape) {
        widget->setFocusPolicy(Qt::NoFocus);
    }
    // Every control sees its own mouse moves and keeps them from its parent: only the moves the
    // window handles change anything.
    widget->setMouseTracking(true);
    widget->setAttribute(Qt::WA_NoMousePropagation);
    widget->installEventFilter(this);
    return widget;
}

void MainWindow::SetUpTabOrder() {
    const auto& order = kTabOrder;
    for (size_t i = 1; i < order.size(); ++i) {
        setTabOrder(ControlWidget(order[i - 1]), ControlWidget(order[i]));
    }
}

void MainWindow::Connect() {
    auto* keyword = static_cast<QLineEdit*>(ControlWidget(ControlId::Text1));
    connect(keyword, &QLineEdit::textChanged, this, [this](const QString& text) {
        Forward([&] { form_.ChangeKeywordText(text.toStdU16String()); });
    });
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
        const int row = selected.isEmpty() ? -1 : selected.first().row();
        Forward([&] { form_.ChangeSelection(row); });
    });
    for (const ControlDesign& design : FormLayout()) {
        if (design.kind != ControlKind::CheckBox) continue;
        // The box has already moved on by Qt's own rule; Apply then shows the value the form
        // model chose.
        connect(static_cast<QCheckBox*>(ControlWidget(design.id)), &QCheckBox::clicked, this,
                [this, id = design.id] { Forward([&] { form_.ClickCheckBox(id); }); });
    }
    // A shortcut only: the pictures keep out of the tab order.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { Forward([&] { form_.PressHelpKey(); }); });
}

template <typename Event>
void MainWindow::Forward(Event event) {
    if (form_.Ended()) return;
    event();
    if (form_.Ended()) {
        hide();
        QCoreApplication::exit(0);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (form_.Ended()) return false;
    if (event->type() == QEvent::MouseMove) {
        for (int index = 0; index < kImageCount; ++index) {
            if (watched == ControlWidget(ImageControl(index))) {
                Forward([&] { form_.MouseMoveOverImage(index); });
                return true;
            }
        }
        if (watched == this || watched == list_->viewport() ||
            watched == ControlWidget(ControlId::LabelVVer0) ||
            watched == ControlWidget(ControlId::LabelVVer1)) {
            Forward([&] { form_.MouseMoveOverBackground(); });
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        for (int index = 0; index < kImageCount; ++index) {
            QWidget* picture = ControlWidget(ImageControl(index));
            if (watched == picture && mouse->button() == Qt::LeftButton &&
                picture->rect().contains(mouse->position().toPoint())) {
                Forward([&] { form_.ClickImage(index); });
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonPress && watched == list_->viewport()) {
        // A click below the last line selects nothing and keeps the selection.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!list_->indexAt(mouse->position().toPoint()).isValid()) return true;
    }
    if (event->type() == QEvent::KeyPress && watched == ControlWidget(ControlId::Text1)) {
        if (IsEnter(*static_cast<QKeyEvent*>(event))) {
            Forward([&] { form_.KeyPressInKeyword(kEnterKey); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ForwardResize();
}

void MainWindow::ForwardResize() {
    // Twips per pixel as the platform counts them: 15 at 96 dots per inch.
    const int twipsPerPixelX = 1440 / logicalDpiX();
    const int twipsPerPixelY = 1440 / logicalDpiY();
    const QRect outer = frameGeometry();
    Forward([&] {
        form_.Resize(outer.width() * twipsPerPixelX, outer.height() * twipsPerPixelY, width(),
                     height());
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    form_.Close();
    event->accept();
    QCoreApplication::exit(0);
}

void MainWindow::ShowCentred() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect available = screen->availableGeometry();
        move(available.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    ForwardResize();
    ControlWidget(ControlId::Text1)->setFocus();
    activateWindow();
}

void MainWindow::Apply(ControlId id) {
    const ControlState& state = form_.Control(id);
    QWidget* widget = ControlWidget(id);
    const QSignalBlocker blockWidget(widget);
    const QString caption = QString::fromStdU16String(state.caption);
    switch (Design(id).kind) {
        case ControlKind::Window:
            setWindowTitle(caption);
            if (!state.visible && isVisible()) {
                hide();
                // Off the screen before the close sequence goes on and may wait (for the hand-off
                // lock, for the caller).
                QGuiApplication::sync();
            }
            return;
        case ControlKind::CheckBox: {
            auto* box = static_cast<QCheckBox*>(widget);
            box->setText(caption);
            box->setTristate(state.value == 2);
            box->setCheckState(state.value == 1   ? Qt::Checked
                               : state.value == 2 ? Qt::PartiallyChecked
                                                  : Qt::Unchecked);
            break;
        }
        case ControlKind::Frame:
            static_cast<QGroupBox*>(widget)->setTitle(caption);
            break;
        case ControlKind::TextBox: {
            auto* edit = static_cast<QLineEdit*>(widget);
            if (edit->text() != caption) edit->setText(caption);
            break;
        }
        case ControlKind::Label:
            static_cast<QLabel*>(widget)->setText(caption);
            break;
        case ControlKind::ListBox:
            // A new list shows its first line at the top, whatever the old one showed.
            if (results_.Refresh()) list_->scrollToTop();
            SyncListSelection();
            break;
        case ControlKind::PictureBox:
        case ControlKind::Shape:
        case ControlKind::Image:
            break;
    }
    ApplyPlace(id);
    widget->setVisible(state.visible);
    if (id == ControlId::ShapeNBar1) RepaintProgress();
}

void MainWindow::RepaintProgress() {
    QWidget* bar = ControlWidget(ControlId::PictureNBar0);
    if (!bar->isVisible()) return;
    // The search runs on this thread, so the fill shows only when painted at once; a few dozen
    // paints a second are smooth to the eye and cost the search next to nothing.
    if (progressClock_.isValid() && progressClock_.elapsed() < kProgressRepaintMs) return;
    bar->repaint();
    progressClock_.start();
}

void MainWindow::ApplyPlace(ControlId id) {
    const ControlDesign& design = Design(id);
    Rect place = form_.Control(id).place;
    if (design.parent == ControlId::PictureNBar0) {
        // The picture box's children sit inside its border.
        place.left += kPictureBoxBorder;
        place.top += kPictureBoxBorder;
    }
    if (id == ControlId::List1) {
        // Like a list box of the platform, the list shows whole lines only.
        const int frame = 2 * list_->frameWidth();
        const int line = list_->fontMetrics().height();
        place.height = frame + std::max(1, (place.height - frame) / line) * line;
    }
    QWidget* widget = ControlWidget(id);
    widget->setGeometry(place.left, place.top, place.width, place.height);
    if (design.autoSize) widget->adjustSize();
}

void MainWindow::SyncListSelection() {
    const QSignalBlocker blockSelection(list_->selectionModel());
    const int selected = form_.SelectedIndex();
    if (selected < 0) {
        list_->selectionModel()->clear();
        return;
    }
    const QModelIndex index = results_.index(selected);
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list_->scrollTo(index);
}

}  // namespace kelvora
