/*
 * Exercises MainForm's event handlers against FakeWindowsMachine: cleaning and bounding the
 * keyword box, resizing, the hover highlight over the pictures, and the picture and help-key
 * actions that open the manual and the home page. It also covers failures to launch, three-state
 * check boxes, and the guard that runs the close only once. FormEvents starts the form in SetUp,
 * and tests replace onChanged to record which controls were redrawn. Two free tests check the
 * accessible texts of the static layout and the URL built by HomePageTarget.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/HomePage.h"
#include "app/MainForm.h"

namespace kelvora {
namespace {

class FormEvents : public ::testing::Test {
protected:
    void SetUp() override { form_.Start(); }
    test::FakeWindowsMachine machine_;
    // Declared after machine_ so the form is built on a desktop that already exists.
    MainForm form_{machine_.desktop};
};

// Windows: CR LF pairs go, then lone CRs; a lone LF stays. Where LF is the line end it goes as
// CR LF does on Windows, and so do the CRs.
TEST_F(FormEvents, KeywordTextLosesThePlatformsLineEndsThenLoneCrs) {
    const struct {
        std::u16string lineEnd, typed, kept;
    } cases[] = {
        {u"\r\n", u"千代田\r\n", u"千代田"},
        {u"\r\n", u"a\r\nb\rc\nd", u"abc\nd"},
        {u"\r\n", u"\r\r\n\n", u"\n"},
        {u"\r\n", u"plain", u"plain"},
        {u"\n", u"東京都\n千代田", u"東京都千代田"},
        {u"\n", u"a\r\nb\rc\nd\n", u"abcd"},
        {u"\n", u"\r\r\n\n", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.lineEnd == u"\n" ? u"LF: " + c.typed : u"CR LF: " + c.typed));
        // The desktop's lineEnd is switched for each case so one form sees both platforms. It is
        // set back to CR LF before the search below.
        machine_.desktop.lineEnd = c.lineEnd;
        form_.ChangeKeywordText(c.typed);
        EXPECT_EQ(form_.Control(ControlId::Text1).caption, c.kept);
    }
    machine_.desktop.lineEnd = u"\r\n";
    form_.ChangeKeywordText(u"千代田\r\n");
    form_.KeyPressInKeyword(kEnterKey);
    // Once cleaned, 千代田 with a trailing CR LF searches like the plain word and finds three
    // records.
    EXPECT_EQ(form_.ResultCount(), 3u);
}

// The box holds at most kKeywordMaxLength characters, as both windows' boxes do: a longer paste
// is cut there before the cleaning, and the box is told the text it keeps.
TEST_F(FormEvents, TheKeywordBoxKeepsTheFirstCharactersUpToItsBound) {
    const std::u16string bound(kKeywordMaxLength, u'千');
    std::vector<ControlId> changed;
    form_.onChanged = [&](ControlId id) { changed.push_back(id); };
    // Two characters over the bound: the box keeps the first kKeywordMaxLength characters and
    // announces Text1 once.
    form_.ChangeKeywordText(bound + u"代田");
    EXPECT_TRUE(form_.Control(ControlId::Text1).caption == bound)
        << form_.Control(ControlId::Text1).caption.size() << " characters";
    EXPECT_EQ(changed, std::vector<ControlId>{ControlId::Text1});
    // bound-1 characters plus CR LF is bound+1 long. The cut drops the LF, the cleaning then drops
    // the now lone CR, and bound-1 characters remain.
    form_.ChangeKeywordText(bound.substr(1) + u"\r\n");  // the line end counts, then goes
    EXPECT_TRUE(form_.Control(ControlId::Text1).caption == bound.substr(1))
        << form_.Control(ControlId::Text1).caption.size() << " characters";
    form_.SetKeywordText(std::u16string(60000, u'a'));
    // SetKeywordText applies the same bound.
    EXPECT_EQ(form_.Control(ControlId::Text1).caption.size(), size_t{kKeywordMaxLength});
}

TEST_F(FormEvents, RelayoutFollowsTheClientSizeAboveTheThresholds) {
    // Each of these calls is one unit under a threshold in one of its first two arguments (1999
    // against 2000, 3499 against 3500), so the layout stays.
    form_.Resize(1999, 6000, 100, 300);
    form_.Resize(9000, 3499, 600, 200);
    EXPECT_EQ(form_.Control(ControlId::List1).place.width, 465) << "too small: layout kept";
    form_.Resize(2000, 3500, 700, 500);
    EXPECT_EQ(form_.Control(ControlId::LabelVVer0).place.width, 700);
    EXPECT_EQ(form_.Control(ControlId::LabelVVer1).place.width, 700);
    const Rect status = form_.Control(ControlId::Label2).place;
    EXPECT_EQ(status.width, 700);
    // The status line is 17 high at the bottom, and the list fills the height from 152 down to it:
    // 500 - 17 - 152 = 331.
    EXPECT_EQ(status.top, 500 - 17);
    const Rect list = form_.Control(ControlId::List1).place;
    EXPECT_EQ(list.width, 700);
    EXPECT_EQ(list.top, 152);
    EXPECT_EQ(list.height, 500 - 17 - 152);
    EXPECT_EQ(form_.Control(ControlId::Text1).place.width, 249) << "everything else stays";
}

TEST_F(FormEvents, HoverHighlightFollowsThePicturesAndHidesOnTheListedMoves) {
    form_.MouseMoveOverImage(1);
    const Rect mask = form_.Control(ControlId::ShapeCMask0).place;
    EXPECT_TRUE(form_.Control(ControlId::ShapeCMask0).visible);
    // Picture 1's mask sits at left 480 and top 16, with width 48.
    EXPECT_EQ(mask.left, 480);
    EXPECT_EQ(mask.top, 16);
    EXPECT_EQ(mask.width, 48);
    form_.MouseMoveOverBackground();
    EXPECT_FALSE(form_.Control(ControlId::ShapeCMask0).visible);
}

TEST_F(FormEvents, PicturesSearchAndOpenTheHelpAndHomePages) {
    form_.MouseMoveOverImage(0);
    form_.ChangeKeywordText(u"千葉");
    // Clicking picture 0 searches with the keyword and hides the hover mask.
    form_.ClickImage(0);
    EXPECT_FALSE(form_.Control(ControlId::ShapeCMask0).visible);
    EXPECT_EQ(form_.ResultCount(), 2u);
    machine_.desktop.calls.clear();
    form_.ClickImage(1);
    form_.ClickImage(2);
    // The expected home page is the configured one or, when it is empty, the file URL built from
    // the manual's path.
    const std::string home = kConfiguredHomePage.empty() ? "file:///C:/Tools/Post/ravto.htm#about"
                                                         : ToUtf8(kConfiguredHomePage);
    EXPECT_EQ(machine_.desktop.calls,
              (std::vector<std::string>{"OpenWithShell(C:\\Tools\\Post\\ravto.htm)",
                                        "OpenWithShell(" + home + ")"}));
}

TEST_F(FormEvents, TheHelpKeyOpensTheManualAsItsPictureDoes) {
    form_.MouseMoveOverImage(1);
    machine_.desktop.calls.clear();
    // The help key hides the hover mask and opens the same manual as picture 1.
    form_.PressHelpKey();
    EXPECT_FALSE(form_.Control(ControlId::ShapeCMask0).visible);
    EXPECT_EQ(machine_.desktop.calls,
              std::vector<std::string>{"OpenWithShell(C:\\Tools\\Post\\ravto.htm)"});
}

TEST(FormLayoutTexts, EveryControlHasAnAccessibleNameAndDescription) {
    // Every control in the static layout must have both texts.
    for (const ControlDesign& design : FormLayout()) {
        const AccessibleText& accessible = Accessible(design.id);
        EXPECT_FALSE(accessible.name.empty()) << design.name;
        EXPECT_FALSE(accessible.description.empty()) << design.name;
        // A control with a caption is announced by it, as its text reads.
        if (design.kind == ControlKind::CheckBox || design.kind == ControlKind::Frame) {
            EXPECT_EQ(accessible.name, design.caption) << design.name;
        }
    }
}

TEST(HomePage, TheConfiguredPageOrElseTheManualsAboutSection) {
    const struct {
        std::u16string_view configured, helpFile;
        char16_t separator;
        std::u16string_view expected;
    } cases[] = {
        {u"https://example.net/", u"C:\\Tools\\ravto.htm", u'\\', u"https://example.net/"},
        {u"", u"C:\\Tools\\ravto.htm", u'\\', u"file:///C:/Tools/ravto.htm#about"},
        {u"", u"C:\\Program Files\\Kelvora\\ravto.htm", u'\\',
         u"file:///C:/Program%20Files/Kelvora/ravto.htm#about"},
        {u"", u"/usr/lib/kelvora/ravto.htm", u'/', u"file:///usr/lib/kelvora/ravto.htm#about"},
        {u"", u"/home/u/郵便#1/ravto.htm", u'/',
         u"file:///home/u/%E9%83%B5%E4%BE%BF%231/ravto.htm#about"},
    };
    for (const auto& c : cases) {
        // A configured page wins. Otherwise the help path becomes a file URL: backslashes become
        // slashes, spaces become %20, non-ASCII becomes percent-encoded UTF-8, # becomes %23, and
        // #about is appended.
        EXPECT_EQ(ToUtf8(HomePageTarget(c.configured, c.helpFile, c.separator)), ToUtf8(c.expected))
            << ToUtf8(c.helpFile);
    }
}

TEST_F(FormEvents, ALauncherThatCannotStartIsReportedWithoutIconAndTheToolGoesOn) {
    machine_.desktop.launcherMissing = true;
    form_.ClickImage(1);
    form_.ClickImage(2);
    EXPECT_FALSE(form_.Ended());
    const std::string shown = "ShowMessage(「launcher」を起動できませんでした。\n\nnot found|0|" +
                              ToUtf8(kFormCaption) + ")";
    // Each failed launch shows the same message, naming the launcher and its error with icon 0,
    // and the form goes on searching.
    EXPECT_EQ(machine_.desktop.CallsNamed({"ShowMessage", "EndProgram"}),
              (std::vector<std::string>{shown, shown}));
    form_.ChangeKeywordText(u"千葉");
    form_.KeyPressInKeyword(kEnterKey);
    EXPECT_EQ(form_.ResultCount(), 2u);
}

// xdg-open on a desktop without a web browser: started, it answers that it can open nothing.
TEST_F(FormEvents, APageThatNoViewerOpensIsReportedWithItsPathAndTheToolGoesOn) {
    machine_.desktop.viewerMissing = true;
    form_.PressHelpKey();
    EXPECT_FALSE(form_.Ended());
    // The message gives Japanese and English text, the page's path and the viewer's reply.
    EXPECT_EQ(machine_.desktop.CallsNamed({"ShowMessage", "EndProgram"}),
              std::vector<std::string>{
                  "ShowMessage(次のページを開けませんでした。ブラウザーで開いてください。\n"
                  "The page could not be opened; open it in a web browser:\n\n"
                  "C:\\Tools\\Post\\ravto.htm\n\nno viewer|0|" +
                  ToUtf8(kFormCaption) + ")"});
    form_.ChangeKeywordText(u"千葉");
    form_.KeyPressInKeyword(kEnterKey);
    EXPECT_EQ(form_.ResultCount(), 2u);
}

TEST_F(FormEvents, ChangesAreAnnouncedOnce) {
    std::vector<ControlId> changed;
    form_.onChanged = [&](ControlId id) { changed.push_back(id); };
    form_.ChangeKeywordText(u"x\r\n");
    form_.ChangeKeywordText(u"x");
    // The CR LF text is cleaned and written back once. Typing the same cleaned text again changes
    // nothing.
    EXPECT_EQ(changed, (std::vector<ControlId>{ControlId::Text1}))
        << "written back once, when cleaned";
}

TEST(CheckBoxes, AStoredTwoShowsGreyAndAClickOnGreyChecks) {
    test::FakeWindowsMachine machine;
    machine.desktop.folders.insert(machine.settingsDir);
    // The stored 2s on the second and fifth lines start Check1_0 and CheckClickOff grey.
    machine.desktop.files[machine.settingsPath] = "\r\n2\r\n0\r\n1\r\n2\r\n\r\n\r\n\r\n";
    MainForm form(machine.desktop);
    form.Start();
    EXPECT_EQ(form.Control(ControlId::Check1_0).value, 2);
    std::vector<ControlId> changed;
    form.onChanged = [&](ControlId id) { changed.push_back(id); };
    const int expected[] = {1, 0, 1};  // grey, then as a two-state box
    for (int value : expected) {
        // Each click moves the box one step and redraws it.
        form.ClickCheckBox(ControlId::Check1_0);
        EXPECT_EQ(form.Control(ControlId::Check1_0).value, value);
    }
    EXPECT_EQ(changed, std::vector<ControlId>(3, ControlId::Check1_0)) << "each click is drawn";
    form.ClickCheckBox(ControlId::Check1_1);
    form.Close();
    // Check1_0's third click leaves it at 1 and the Check1_1 click sets line three to 1, while the
    // untouched fifth line stays 2.
    EXPECT_EQ(machine.FileText(machine.settingsPath), u"\r\n1\r\n1\r\n1\r\n2\r\n\r\n\r\n\r\n")
        << "an untouched grey box is saved as 2";
}

TEST_F(FormEvents, CloseRunsTheCloseSequenceOnceAndEnds) {
    // The second Close does nothing, so only one settings write is logged.
    form_.Close();
    form_.Close();
    EXPECT_TRUE(form_.Ended());
    EXPECT_EQ(machine_.desktop.CallsNamed({"WriteTextFile"}).size(), 1u);
    // Enter on an empty keyword would otherwise show a message; after the end the event is
    // ignored.
    form_.KeyPressInKeyword(kEnterKey);
    EXPECT_EQ(machine_.desktop.CallsNamed({"ShowMessage"}).size(), 0u) << "no event after the end";
}

}  // namespace
}  // namespace kelvora
