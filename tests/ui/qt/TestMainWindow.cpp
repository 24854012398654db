// The window's behaviour on the offscreen platform: controls found by name, events forwarded to
// the form model, and what the model changes drawn back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <fstream>

#include "QtTestSupport.h"
#include "app/HomePage.h"
#include "ui/qt/QtTranslations.h"

namespace kelvora {
namespace {

using test::SampleRecords;
using test::WindowRun;

// Passes the length explicitly, so the view need not end in a null character.
QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// SCOPED_TRACE takes a std::string, and the design's name is converted here.
std::string Name(const ControlDesign& design) { return std::string(design.name); }

// Each test gets a fresh scratch folder on the six sample records and a started window, so no test
// sees another's settings or clipboard picks through the form.
class Window : public ::testing::Test {
protected:
    void SetUp() override { run_.Start(); }

    QLineEdit* Keyword() { return run_.Find<QLineEdit>("Text1"); }
    QListView* List() { return run_.Find<QListView>("List1"); }
    QLabel* Status() { return run_.Find<QLabel>("Label2"); }
    QWidget* Widget(const char* name) { return run_.Find<QWidget>(name); }
    void Type(const QString& text) {
        // As typed: an edit by the user, which emits the box's change signals.
        Keyword()->setFocus();
        Keyword()->insert(text);
    }
    void Search(const QString& keyword) {
        Type(keyword);
        QTest::keyClick(Keyword(), Qt::Key_Return);
    }
    // Clicks the centre of the row's rectangle on the viewport, which is the widget that receives
    // a list view's mouse events.
    void ClickLine(int row) {
        const QRect line = List()->visualRect(List()->model()->index(row, 0));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
    }
    // Grabs the whole window and reads the colour at a point in window coordinates.
    QColor PixelAt(QPoint inWindow) { return run_.window->grab().toImage().pixelColor(inWindow); }

    WindowRun run_{SampleRecords()};
};

TEST_F(Window, EveryControlOfTheTableIsAWidgetOfThatNameAtItsPlace) {
    for (const ControlDesign& design : FormLayout()) {
        // Form1 is the window itself, not a child found by name, so its size and title are checked
        // after the loop.
        if (design.id == ControlId::Form1) continue;
        SCOPED_TRACE(Name(design));
        QWidget* widget = Widget(design.name.data());
        ASSERT_NE(widget, nullptr);
        const Rect place = run_.form->Control(design.id).place;
        // Children of PictureNBar0 sit inside its border, so their Qt geometry is shifted by
        // kPictureBoxBorder from the table's place.
        const int inset = design.parent == ControlId::PictureNBar0 ? kPictureBoxBorder : 0;
        if (design.id == ControlId::List1) {
            // Its height holds whole lines only.
            const QRect geometry = widget->geometry();
            EXPECT_EQ(geometry.topLeft(), QPoint(place.left, place.top));
            EXPECT_EQ(geometry.width(), place.width);
            EXPECT_LE(geometry.height(), place.height);
            // The list is shorter than its place by less than one font line, so the leftover is
            // only the part that cannot hold a whole line.
            EXPECT_GT(geometry.height(), place.height - List()->fontMetrics().height());
        } else if (!design.autoSize) {
            EXPECT_EQ(widget->geometry(),
                      QRect(place.left + inset, place.top + inset, place.width, place.height));
        }
        const QString parent = design.parent == ControlId::Form1
                                   ? QString("Form1")
                                   : Q(u"") + Design(design.parent).name.data();
        EXPECT_EQ(widget->parentWidget()->objectName(), parent);
        // isHidden reads the widget's own flag, whatever its parents' state.
        EXPECT_EQ(!widget->isHidden(), run_.form->Control(design.id).visible);
    }
    EXPECT_EQ(run_.window->objectName(), "Form1");
    EXPECT_EQ(run_.window->size(), QSize(534, 362));
    EXPECT_EQ(run_.window->windowTitle(), Q(kFormCaption));
}

TEST_F(Window, ColoursComeFromTheTable) {
    const struct {
        const char* control;
        QPoint inWindow;
        QRgb colour;
    } cases[] = {
        {"Form1", {500, 140}, 0xC0FFC0},        {"LabelVVer(0)", {100, 4}, 0x404040},
        {"LabelVVer(1)", {265, 125}, 0x80FF80}, {"CheckPref", {530, 84}, 0x80FF80},
        {"Check1(1)", {170, 98}, 0x80FF80},     {"List1", {400, 190}, 0xFFFFFF},
    };
    // One grab serves all cases. The alpha byte is masked off so only the colour is compared.
    const QImage image = run_.window->grab().toImage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(image.pixel(c.inWindow) & 0xFFFFFF, c.colour);
    }
}

TEST_F(Window, StackingAndTabOrderFollowTheTable) {
    // Qt paints later siblings above earlier ones.
    const QObjectList children = run_.window->children();
    // A widget's index among the window's children is its stacking depth: a higher index is
    // painted above.
    auto depth = [&](const char* name) { return children.indexOf(Widget(name)); };
    EXPECT_GT(depth("ShapeCMask(0)"), depth("Image1(0)"));
    EXPECT_GT(depth("Image1(0)"), depth("LabelVVer(0)"));
    EXPECT_GT(depth("Text1"), depth("ShapeCMask(0)"));
    EXPECT_GT(depth("PictureNBar(0)"), depth("Label2"));

    EXPECT_EQ(QApplication::focusWidget(), Keyword());
    std::vector<std::string> order;
    QWidget* widget = Keyword();
    // Goes once round the focus chain from the keyword box, keeping only visible widgets that
    // accept Tab focus.
    do {
        if (widget->isVisible() && widget->focusPolicy() & Qt::TabFocus) {
            order.push_back(widget->objectName().toStdString());
        }
        widget = widget->nextInFocusChain();
    } while (widget != Keyword());
    EXPECT_EQ(order, (std::vector<std::string>{"Text1", "List1", "Check1(1)", "Check1(0)",
                                               "CheckClickOff", "CheckPref"}));
}

TEST_F(Window, EnterSearchesWithOrWithoutShiftButNotWithControl) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool searches;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, true},    {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Return, Qt::ShiftModifier, true}, {Qt::Key_Return, Qt::ControlModifier, false},
        {Qt::Key_M, Qt::ControlModifier, true},    {Qt::Key_Tab, Qt::NoModifier, false},
    };
    // The keyword alternates, so that every search changes the status.
    const QString keywords[] = {Q(u"千代田"), Q(u"千葉")};
    const QString statuses[] = {Q(u"検索終了  3 件 見つかりました"),
                                Q(u"検索終了  1 件 見つかりました")};
    // Holds the last status a search produced. A key that does not search must leave it in place:
    // Ctrl+Return on the third turn keeps "3 件" from the Shift+Return search before it.
    QString expected;
    int turn = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        Keyword()->clear();
        Type(keywords[turn % 2]);
        QTest::keyClick(Keyword(), c.key, c.modifiers);
        if (c.searches) expected = statuses[turn % 2];
        EXPECT_EQ(Status()->text(), expected);
        ++turn;
    }
    Keyword()->clear();
    // A final plain search checks the list itself: the first of three matches is listed with its
    // code hyphenated.
    Search(Q(u"千代田"));
    ASSERT_EQ(List()->model()->rowCount(), 3);
    EXPECT_EQ(List()->model()->index(0, 0).data().toString(), Q(u"100-0001 東京都千代田区千代田"));
}

TEST_F(Window, ClickingTheSearchPictureHidesTheHighlightAndSearches) {
    Type(Q(u"千葉"));
    QWidget* search = Widget("Image1(0)");
    // Hovering the picture must show the highlight first, or its hiding on click would prove
    // nothing.
    QTest::mouseMove(search, QPoint(20, 20));
    ASSERT_TRUE(Widget("ShapeCMask(0)")->isVisible());
    QTest::mouseClick(search, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_FALSE(Widget("ShapeCMask(0)")->isVisible());
    EXPECT_EQ(Status()->text(), Q(u"検索終了  1 件 見つかりました"));
    EXPECT_FALSE(Widget("PictureNBar(0)")->isVisible()) << "the progress bar goes when done";
}

TEST_F(Window, AnEmptyKeywordIsAnsweredByAMessageWithoutIcon) {
    QTest::keyClick(Keyword(), Qt::Key_Return);
    ASSERT_EQ(run_.desktop->messages.size(), 1u);
    EXPECT_EQ(run_.desktop->messages[0].text, u"キーワードを入力して下さい");
    EXPECT_EQ(run_.desktop->messages[0].icon, MessageIcon::None);
    EXPECT_EQ(run_.desktop->messages[0].title, kFormCaption);
}

TEST_F(Window, PickingALinePutsTheCodeOnTheClipboardAndTheAddressInTheKeywordBox) {
    Search(Q(u"千代田"));
    // Row 1 of the three matches is code 1000002, so the clipboard and status get "100-0002" and
    // the keyword box gets its address; each pick beeps once.
    ClickLine(1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "100-0002");
    EXPECT_EQ(Keyword()->text(), Q(u"東京都千代田区皇居外苑"));
    EXPECT_EQ(Status()->text(), "100-0002");
    EXPECT_EQ(run_.desktop->beeps, 1);

    // The keyboard picks too.
    List()->setFocus();
    // Moving the selection down to row 2 picks that line, code 1010021, without a click.
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "101-0021");
    EXPECT_EQ(run_.desktop->beeps, 2);
}

TEST_F(Window, AClickBelowTheLastLinePicksNothing) {
    Search(Q(u"千代田"));
    ClickLine(0);
    const QRect last = List()->visualRect(List()->model()->index(2, 0));
    // The point lies 20 pixels below the last row, in the list's empty area. No beep, no change of
    // selection and no change of keyword may follow.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(last.center().x(), last.bottom() + 20));
    EXPECT_EQ(run_.desktop->beeps, 1);
    EXPECT_EQ(List()->selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(Keyword()->text(), Q(u"東京都千代田区千代田"));
}

TEST_F(Window, OptionsShapeThePickText) {
    Search(Q(u"千代田"));
    // Both option boxes are switched on by a click near their left edge, and the pick text then
    // gains the postal mark before the code and the address after it.
    QTest::mouseClick(run_.Find<QCheckBox>("Check1(0)"), Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, 10));
    QTest::mouseClick(run_.Find<QCheckBox>("Check1(1)"), Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, 10));
    ClickLine(0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Q(u"〒100-0001 東京都千代田区千代田"));
}

TEST(WindowCheckBoxes, AStoredTwoShowsGreyAndClicksFollowTheFormModel) {
    WindowRun run(SampleRecords());
    std::filesystem::create_directories(run.SettingsFile().parent_path());
    // The settings file is written before Start so that the form reads it at start-up, and the
    // check box comes up partially checked.
    std::ofstream(run.SettingsFile(), std::ios::binary) << "\r\n2\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n";
    run.Start();
    auto* mark = run.Find<QCheckBox>("Check1(0)");
    EXPECT_EQ(mark->checkState(), Qt::PartiallyChecked);
    // Each click goes through the form model, whose value of 1 or 0 decides the box's state; after
    // the first click the partial state is never shown again.
    for (const auto& [value, state] :
         {std::pair{1, Qt::Checked}, std::pair{0, Qt::Unchecked}, std::pair{1, Qt::Checked}}) {
        QTest::mouseClick(mark, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
        EXPECT_EQ(run.form->Control(ControlId::Check1_0).value, value);
        EXPECT_EQ(mark->checkState(), state);
    }
}

TEST_F(Window, APickWithCloseAfterPickEndsTheProgramAfterTheCloseSequence) {
    Search(Q(u"外神田"));
    // Switches close-after-pick on without a mouse, before the pick that ends the program.
    run_.Find<QCheckBox>("CheckClickOff")->click();
    ClickLine(0);
    EXPECT_TRUE(run_.form->Ended());
    EXPECT_FALSE(run_.window->isVisible());
    std::ifstream settings(run_.SettingsFile(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(settings), {}};
    // The settings are written as the program ends, so the file can be compared whole, CRLF line
    // ends included.
    EXPECT_EQ(text, "\r\n0\r\n0\r\n1\r\n1\r\n\r\n\r\n\r\n") << "saved with close-after-pick on";
}

TEST_F(Window, PastedLineBreaksAreCleanedAndEnterThenSearches) {
    const struct {
        std::u16string pasted;
        std::u16string kept;
    } cases[] = {
        {u"千代田\r\n", u"千代田"},
        {u"千\r代\r\n田", u"千代田"},
        // LF is the line end of text copied on Linux.
        {u"東京都\n千代田\n", u"東京都千代田"},
    };
    for (const auto& c : cases) {
        Keyword()->clear();
        QGuiApplication::clipboard()->setText(Q(c.pasted));
        Keyword()->paste();
        EXPECT_EQ(Keyword()->text(), Q(c.kept));
        // The form model's caption must match the box, so the cleaned text reached the model and
        // not just the widget.
        EXPECT_EQ(run_.form->Control(ControlId::Text1).caption, c.kept);
    }
    QTest::keyClick(Keyword(), Qt::Key_Return);
    EXPECT_EQ(Status()->text(), Q(u"検索終了  3 件 見つかりました"));
}

// The label alone in device pixels, on a transparent ground.
QImage Rendered(QLabel* label) {
    // The image is sized in device pixels and tagged with the ratio, so render draws at the
    // label's logical size. The transparent fill makes unpainted pixels equal in both renders.
    const qreal ratio = label->devicePixelRatioF();
    QImage image(label->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The height in device pixels of the ink that the label's text leaves: the label drawn with its
// text against the label drawn without it.
int InkHeight(QLabel* label) {
    const QString text = label->text();
    const QImage with = Rendered(label);
    label->setText(QString());
    const QImage without = Rendered(label);
    label->setText(text);
    // Any row with a pixel that differs between the two renders holds ink. The height runs from
    // the first such row to the last, and is 0 when the renders are equal.
    int top = -1, bottom = -1;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y)) continue;
            if (top < 0) top = y;
            bottom = y;
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// Each label's text shows as tall as the same text drawn with room to spare, at the default size
// and scaled (the test program runs again with QT_SCALE_FACTOR 1.5 and 2).
TEST_F(Window, EveryLabelShowsItsTextWhole) {
    // A long status caption is set first, so Label2 is tested with more text than it shows at
    // start-up.
    run_.form->SetCaption(ControlId::Label2, u"検索終了  2723 件 見つかりました　青森県");
    for (const ControlDesign& design : FormLayout()) {
        if (design.kind != ControlKind::Label) continue;
        SCOPED_TRACE(Name(design));
        auto* label = run_.Find<QLabel>(design.name.data());
        if (label->text().isEmpty()) continue;  // the settings band
        // The reference label has the same text, font and width but four times the height, so only
        // clipping can make the heights differ.
        QLabel free(label->text());
        free.setFont(label->font());
        free.resize(label->width(), 4 * label->height());
        EXPECT_EQ(InkHeight(label), InkHeight(&free));
    }
}

// A paste of any length leaves the box at the core's bound, which it paints without cost.
TEST_F(Window, TheKeywordBoxCutsAPasteAtItsBound) {
    // 60000 characters, far beyond the box's bound.
    const QString pasted(60000, QChar(u'千'));
    QGuiApplication::clipboard()->setText(pasted);
    Keyword()->paste();
    EXPECT_EQ(Keyword()->maxLength(), kKeywordMaxLength);
    EXPECT_EQ(Keyword()->text().size(), kKeywordMaxLength);
    EXPECT_EQ(run_.form->Control(ControlId::Text1).caption.size(), size_t{kKeywordMaxLength});
}

TEST_F(Window, TheProgressBarHasThePlatformsDefaultBackground) {
    QWidget* bar = Widget("PictureNBar(0)");
    bar->show();
    // A point 50 pixels across and 8 down inside the bar.
    const QColor inside = PixelAt(bar->geometry().topLeft() + QPoint(50, 8));
    EXPECT_EQ(inside, QApplication::palette().color(QPalette::Window));
    EXPECT_NE(inside.rgb() & 0xFFFFFF, 0xC0FFC0u) << "not the window's pale green";
}

TEST_F(Window, RelayoutFollowsTheClientSizeAboveTheTwipsThresholds) {
    // Outer sizes in pixels; the thresholds are 2000 x 3500 twips, 15 twips a pixel.
    const struct {
        QSize outer;
        bool relaid;
    } cases[] = {
        {{700, 500}, true},
        {{134, 234}, true},   // 2010 x 3510 twips
        {{133, 400}, false},  // 1995 twips wide
        {{300, 233}, false},  // 3495 twips high
    };
    // The cases give outer sizes, so the frame's share is subtracted to get the client size that
    // is asked for.
    const QSize frame = run_.window->frameGeometry().size() - run_.window->size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outer.width());
        // Each case starts from 600 x 420, which lies above both thresholds, so a size below them
        // must leave the layout at 600 x 420.
        run_.window->resize(600, 420);
        run_.window->resize(c.outer - frame);
        QApplication::processEvents();
        const QSize expected = c.relaid ? c.outer - frame : QSize(600, 420);
        EXPECT_EQ(List()->width(), expected.width());
        // The list reaches down to the status line, less what does not make a whole line.
        const int line = List()->fontMetrics().height();
        const int listBottom = List()->geometry().bottom() + 1;
        // The status line is 17 pixels high and sits on the bottom edge of the client area.
        EXPECT_LE(listBottom, expected.height() - 17);
        EXPECT_GT(listBottom, expected.height() - 17 - line);
        // The list's inner height, without its frame on both sides, is a whole number of lines.
        EXPECT_EQ((List()->height() - 2 * List()->frameWidth()) % line, 0);
        EXPECT_EQ(Status()->geometry(), QRect(0, expected.height() - 17, expected.width(), 17));
        EXPECT_EQ(Widget("LabelVVer(0)")->width(), expected.width());
        EXPECT_EQ(Widget("LabelVVer(1)")->width(), expected.width());
    }
}

TEST_F(Window, TheHighlightShowsOnPicturesAndHidesOnlyOnTheListedMoves) {
    QWidget* mask = Widget("ShapeCMask(0)");
    QTest::mouseMove(Widget("Image1(1)"), QPoint(10, 10));
    ASSERT_TRUE(mask->isVisible());
    // The highlight takes the geometry of the picture under the mouse.
    EXPECT_EQ(mask->geometry(), Widget("Image1(1)")->geometry());

    const struct {
        const char* over;
        bool hides;
    } moves[] = {
        {"Text1", false},       {"CheckPref", false},   {"Label1(0)", false}, {"List1", true},
        {"LabelVVer(1)", true}, {"LabelVVer(0)", true}, {"Form1", true},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.over);
        // Each move starts from a shown highlight, made by hovering Image1(2) again.
        QTest::mouseMove(Widget("Image1(2)"), QPoint(10, 10));
        ASSERT_TRUE(mask->isVisible());
        QWidget* target = std::string(move.over) == "Form1" ? run_.window.get() : Widget(move.over);
        // A list view receives mouse moves through its viewport.
        QWidget* receiver = target == List() ? List()->viewport() : target;
        // Form1 is reached at a point of bare window background, the same point the colour test
        // reads.
        const QPoint point = target == run_.window.get() ? QPoint(500, 140) : QPoint(3, 3);
        QTest::mouseMove(receiver, point);
        EXPECT_EQ(mask->isVisible(), !move.hides);
    }
}

TEST_F(Window, TheHighlightTintsThePictureLikeAMaskPen) {
    const QImage before = run_.window->grab().toImage();
    QTest::mouseMove(Widget("Image1(2)"), QPoint(10, 10));
    const QImage after = run_.window->grab().toImage();
    const QPoint origin = Widget("Image1(2)")->pos();
    for (const QPoint inside : {QPoint(2, 2), QPoint(24, 30), QPoint(40, 12)}) {
        const QColor under = before.pixelColor(origin + inside);
        const QColor tinted = after.pixelColor(origin + inside);
        EXPECT_EQ(tinted.red(), under.red());
        EXPECT_EQ(tinted.green(), under.green());
        // Only blue is scaled by 0x80/0xFF, with 1 of rounding allowed: blue 255 becomes 128,
        // while red and green stay as they were.
        EXPECT_NEAR(tinted.blue(), under.blue() * 0x80 / 0xFF, 1);
    }
}

TEST_F(Window, TheHelpAndHomePicturesOpenThePageAndTheHomePage) {
    QTest::mouseClick(Widget("Image1(1)"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(Widget("Image1(2)"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(run_.desktop->opened.size(), 2u);
    // The help file is ravto.htm in the program folder, joined with '/'.
    const std::u16string helpFile = run_.desktop->ProgramFolder() + u"/ravto.htm";
    EXPECT_EQ(run_.desktop->opened[0], helpFile);
    EXPECT_EQ(run_.desktop->opened[1], HomePageTarget(kConfiguredHomePage, helpFile, u'/'));
}

TEST_F(Window, EveryControlCarriesItsAccessibleNameAndDescription) {
    for (const ControlDesign& design : FormLayout()) {
        SCOPED_TRACE(Name(design));
        const QWidget* widget =
            design.id == ControlId::Form1 ? run_.window.get() : Widget(design.name.data());
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->accessibleName(), Q(Accessible(design.id).name));
        EXPECT_EQ(widget->accessibleDescription(), Q(Accessible(design.id).description));
    }
}

TEST_F(Window, F1OpensTheManualWhereverTheFocusIs) {
    Keyword()->setFocus();
    QTest::keyClick(Keyword(), Qt::Key_F1);
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_F1);
    const std::u16string helpFile = run_.desktop->ProgramFolder() + u"/ravto.htm";
    EXPECT_EQ(run_.desktop->opened, (std::vector<std::u16string>{helpFile, helpFile}));
}

TEST(WindowTexts, QtsOwnTextsAreJapanese) {
    // Fails early if Qt's Japanese catalogue cannot be installed, naming where it comes from.
    ASSERT_TRUE(InstallJapaneseQtTexts(*QCoreApplication::instance()))
        << "qtbase_ja is missing from Qt's translations (qt6-translations-l10n)";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), Q(u"キャンセル"));
    // The keyword box's context menu.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), Q(u"コピー(&C)"));
}

TEST(WindowStart, ACodeWithOneResultNeverShowsTheWindow) {
    // The command line carries a code with one match, so start-up puts it on the clipboard and
    // ends without showing the window.
    WindowRun run(SampleRecords(), u"受注入力>>>101-0021");
    run.Start();
    EXPECT_TRUE(run.form->Ended());
    EXPECT_FALSE(run.window->isVisible());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "101-0021");
}

TEST(WindowStart, AMissingDataFileWarnsAndEndsBeforeTheWindowShows) {
    WindowRun run(SampleRecords());
    // The data file is removed after construction but before Start, so the form finds it missing
    // at start-up and warns once.
    std::filesystem::remove(run.root / "Post" / "qlKEN_ALL.CSV");
    run.Start();
    EXPECT_TRUE(run.form->Ended());
    EXPECT_FALSE(run.window->isVisible());
    ASSERT_EQ(run.desktop->messages.size(), 1u);
    EXPECT_EQ(run.desktop->messages[0].icon, MessageIcon::Warning);
}

}  // namespace
}  // namespace kelvora
