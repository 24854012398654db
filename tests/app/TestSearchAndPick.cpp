/*
 * Checks searching and picking in MainForm over FakeWindowsMachine's sample records. Search types
 * a keyword, presses Enter and reads the listed lines back, and Status reads the status label. A
 * pick, meaning a change to a new valid line, clears and fills the clipboard, beeps, shows the
 * code in the status line and puts the address into the keyword box. CheckClickOff then decides
 * whether the form closes at once.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/MainForm.h"

namespace kelvora {
namespace {

class SearchAndPick : public ::testing::Test {
protected:
    // Start must not end the form, and the call log is cleared so each test sees only its own
    // calls.
    void SetUp() override {
        form_.Start();
        ASSERT_FALSE(form_.Ended());
        machine_.desktop.calls.clear();
    }
    std::vector<std::u16string> Search(const std::u16string& keyword) {
        form_.ChangeKeywordText(keyword);
        form_.KeyPressInKeyword(kEnterKey);
        std::vector<std::u16string> lines;
        for (size_t i = 0; i < form_.ResultCount(); ++i) lines.push_back(form_.ResultLineAt(i));
        return lines;
    }
    const std::u16string& Status() { return form_.Control(ControlId::Label2).caption; }

    test::FakeWindowsMachine machine_;
    MainForm form_{machine_.desktop};
};

TEST_F(SearchAndPick, ListsMatchesInFileOrderWithTheirStatus) {
    // Lines keep data-file order, each a hyphenated code, a space and the address.
    EXPECT_EQ(Search(u"千代田"),
              (std::vector<std::u16string>{u"100-0001 東京都千代田区千代田",
                                           u"100-0002 東京都千代田区皇居外苑",
                                           u"100-6890 東京都千代田区丸の内ＪＰタワー　チヨダ"}));
    EXPECT_EQ(Status(), u"検索終了  3 件 見つかりました");
    // Full-width digits and the full-width dash are normalized, so the code finds its record.
    EXPECT_EQ(Search(u"１００－０００１"),
              (std::vector<std::u16string>{u"100-0001 東京都千代田区千代田"}));
    EXPECT_EQ(Status(), u"検索終了  1 件 見つかりました");
    EXPECT_EQ(Search(u"ちよだ").size(), 1u) << "kana match the normalized record";
    EXPECT_EQ(Search(u"駒ケ根").size(), 1u) << "ケ and ヶ match alike";
    EXPECT_EQ(Search(u"千葉　中央").size(), 2u);
    EXPECT_EQ(Search(u"大口事業所").size(), 1u) << "the tail is searched though never shown";
    // A keyword of only hyphens filters nothing out.
    EXPECT_EQ(Search(u"---").size(), test::SampleRecords().size());
    EXPECT_TRUE(Search(u"存在しない地名").empty());
    EXPECT_EQ(Status(), u"見つかりませんでした");
    EXPECT_TRUE(machine_.desktop.CallsNamed({"ShowMessage"}).empty());
}

TEST_F(SearchAndPick, EmptyKeywordAsksForOneAndChangesNothing) {
    Search(u"千代田");
    form_.ChangeSelection(1);
    // An empty keyword only shows a message; the list, the selection and the status from the
    // earlier pick stay.
    form_.ChangeKeywordText(u"");
    machine_.desktop.calls.clear();
    form_.KeyPressInKeyword(kEnterKey);
    EXPECT_EQ(machine_.desktop.calls,
              (std::vector<std::string>{
                  "ShowMessage(キーワードを入力して下さい|0|Kelvora[Quillet♪アプリ])"}));
    EXPECT_FALSE(form_.Ended());
    EXPECT_EQ(form_.ResultCount(), 3u);
    EXPECT_EQ(form_.SelectedIndex(), 1);
    EXPECT_EQ(Status(), u"100-0002");
}

TEST_F(SearchAndPick, ProgressBarCoversTheStatusLineWhileScanning) {
    std::vector<int> fills;
    std::vector<bool> barShown{false};
    form_.Resize(9000, 6000, 600, 400);
    // Bar visibility is logged only when it changes, starting from hidden, and every fill width is
    // logged.
    form_.onChanged = [&](ControlId id) {
        if (id == ControlId::ShapeNBar1) fills.push_back(form_.Control(id).place.width);
        const bool shown = form_.Control(ControlId::PictureNBar0).visible;
        if (id == ControlId::PictureNBar0 && (barShown.empty() || barShown.back() != shown)) {
            barShown.push_back(shown);
        }
    };
    Search(u"千代田");
    EXPECT_EQ(barShown, (std::vector<bool>{false, true, false}));
    const Rect bar = form_.Control(ControlId::PictureNBar0).place;
    EXPECT_EQ(bar.width, 600);
    EXPECT_EQ(bar.top, form_.Control(ControlId::Label2).place.top);
    ASSERT_FALSE(fills.empty());
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    const size_t count = test::SampleRecords().size();
    // With 10 records the last fill would be 9/10 of the inner width 596, which is 536 after
    // truncation.
    EXPECT_EQ(fills.back(), static_cast<int>(double(count - 1) / count * (600 - 4)))
        << "the fill stops one record short of the full inner width";
}

TEST_F(SearchAndPick, PickPutsTheCodeOnTheClipboardAndTheAddressInTheKeywordBox) {
    Search(u"千代田");
    machine_.desktop.calls.clear();
    form_.ChangeSelection(0);
    // The clipboard is cleared before it is set, and the beep comes last.
    EXPECT_EQ(
        machine_.desktop.calls,
        (std::vector<std::string>{"ClipboardClear()", "ClipboardSetText(100-0001)", "Beep()"}));
    EXPECT_EQ(machine_.desktop.clipboard, u"100-0001");
    EXPECT_EQ(Status(), u"100-0001");
    EXPECT_EQ(form_.Control(ControlId::Text1).caption, u"東京都千代田区千代田");
    EXPECT_FALSE(form_.Ended());

    form_.SetCheckValue(ControlId::Check1_0, 1);
    form_.SetCheckValue(ControlId::Check1_1, 1);
    form_.SetCheckValue(ControlId::CheckPref, 1);
    form_.ChangeSelection(1);
    // With these three boxes checked, the clipboard gets a 〒 prefix and a space before the
    // address, and the prefecture is dropped both there and in the keyword box.
    EXPECT_EQ(machine_.desktop.clipboard, u"〒100-0002 千代田区皇居外苑");
    EXPECT_EQ(form_.Control(ControlId::Text1).caption, u"千代田区皇居外苑");
}

TEST_F(SearchAndPick, ReselectingTheSameLineOrNoLineDoesNotPick) {
    Search(u"千代田");
    form_.ChangeSelection(0);
    machine_.desktop.calls.clear();
    form_.ChangeSelection(0);
    form_.ChangeSelection(3);
    EXPECT_TRUE(machine_.desktop.calls.empty()) << "no line 3";
    form_.ChangeSelection(-1);
    EXPECT_TRUE(machine_.desktop.calls.empty());
}

TEST_F(SearchAndPick, ANewSearchReplacesTheListAndLosesTheSelection) {
    Search(u"千代田");
    form_.ChangeSelection(2);
    Search(u"千葉");
    EXPECT_EQ(form_.ResultCount(), 2u);
    // A new search drops the old selection, so SelectedIndex goes back to -1.
    EXPECT_EQ(form_.SelectedIndex(), -1);
}

TEST_F(SearchAndPick, CloseAfterPickRunsTheCloseSequenceThenEnds) {
    // With CheckClickOff at 1, the pick runs the close sequence: it reads the clipboard, writes
    // settings with a fifth line of 1, and ends.
    form_.SetCheckValue(ControlId::CheckClickOff, 1);
    Search(u"千代田");
    machine_.desktop.calls.clear();
    form_.ChangeSelection(0);
    EXPECT_TRUE(form_.Ended());
    EXPECT_EQ(
        machine_.desktop.CallsNamed({"Beep", "ClipboardGetText", "WriteTextFile", "EndProgram"}),
        (std::vector<std::string>{"Beep()", "ClipboardGetText()",
                                  "WriteTextFile(C:\\Users\\u\\AppData\\Roaming\\Post\\rvt.ini)",
                                  "EndProgram()"}));
    EXPECT_EQ(machine_.desktop.files.at(machine_.settingsPath),
              "\r\n0\r\n0\r\n1\r\n1\r\n\r\n\r\n\r\n");
    form_.Close();
    EXPECT_EQ(machine_.desktop.CallsNamed({"WriteTextFile"}).size(), 1u)
        << "no second close sequence";
}

TEST_F(SearchAndPick, GreyCloseAfterPickDoesNotClose) {
    // The grey state (2) counts as unchecked for closing.
    form_.SetCheckValue(ControlId::CheckClickOff, 2);
    Search(u"千代田");
    form_.ChangeSelection(0);
    EXPECT_FALSE(form_.Ended());
}

TEST_F(SearchAndPick, ALockedClipboardIsAnUnexpectedError) {
    Search(u"千代田");
    machine_.desktop.clipboardLocked = true;
    // A locked clipboard at the pick shows a message naming the clipboard and ends without writing
    // the settings.
    form_.ChangeSelection(0);
    EXPECT_TRUE(form_.Ended());
    const auto shown = machine_.desktop.CallsNamed({"ShowMessage"});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("clipboard"), std::string::npos) << shown[0];
    EXPECT_TRUE(machine_.desktop.CallsNamed({"WriteTextFile"}).empty()) << "no close sequence";
}

}  // namespace
}  // namespace kelvora
