// kelvora.exe started by a calling program: the hand-off without a window for a code with one
// result, and an interactive run driven by window messages.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "CallerHarness.h"

namespace kelvora::test {
namespace {

using namespace std::chrono_literals;

const std::wstring kCallerTitle = L"呼び出し元テスト";
const std::string kCopyDataBytes("120_1\0", 6);

std::string Record(const std::wstring& code, const std::wstring& address) {
    return Cp932(code + L" " + address + L"　　　　　　　\r\n");
}

std::string FixtureData() {
    return Record(L"1000001", L"東京都千代田区千代田") +
           Record(L"1000002", L"東京都千代田区皇居外苑") +
           Record(L"2600001", L"千葉県千葉市中央区都町") + "eNd\r\n";
}

// Why the run cannot be checked here, or "" when it can.
std::string MissingPrerequisite(const ToolFolders& tool) {
    if (GetACP() != 932) return "the system code page is " + std::to_string(GetACP()) + ", not 932";
    if (tool.exe.empty()) return "KELVORA_EXE does not name a kelvora.exe to copy";
    return "";
}

void ExpectOneCopyDataFromTheTool(const Caller& caller, HWND toolWindow) {
    ASSERT_EQ(caller.Received().size(), 1u);
    const CopyData& copy = caller.Received()[0];
    EXPECT_EQ(copy.senderProcess, caller.ToolProcess()) << "wParam is a window of the tool";
    if (toolWindow != nullptr) {
        EXPECT_EQ(copy.sender, reinterpret_cast<WPARAM>(toolWindow));
    }
    EXPECT_EQ(copy.dwData, 0u);
    EXPECT_EQ(copy.bytes, kCopyDataBytes);
}

TEST(CallerHandOff, CodeWithOneResultHandsOffWithoutShowingTheWindow) {
    const ToolFolders tool = PrepareTool(L"KelvoraAuto", FixtureData());
    if (const std::string missing = MissingPrerequisite(tool); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    const std::string settings = "\r\n0\r\n0\r\n0\r\n0\r\n\r\n\r\n\r\n";  // Check2 unchecked
    WriteBytes(tool.settingsFolder + L"\\rvt.ini", settings);

    Caller caller(kCallerTitle);
    ASSERT_TRUE(caller.Start(tool.exe, kCallerTitle + L">>>100-0001"));
    ASSERT_EQ(caller.WaitForExit(60s), 0) << "the tool ends by itself";

    ExpectOneCopyDataFromTheTool(caller, nullptr);
    EXPECT_FALSE(caller.Received()[0].senderVisible);
    EXPECT_FALSE(caller.ToolEverShowedAWindow());
    // Check2 is forced on for the look-up, so the address is handed off too.
    EXPECT_EQ(ReadBytes(tool.settingsFolder + L"\\rvtC.sys"),
              Cp932(L"100-0001\r\n東京都千代田区千代田\r\n\r\n"));
    EXPECT_EQ(ReadBytes(tool.settingsFolder + L"\\rvt.ini"), settings) << "settings untouched";
}

// Types into the keyword box, presses Enter, picks with the mouse and then the keyboard, and
// closes the window, all by messages to the controls.
TEST(CallerHandOff, InteractiveRunHandsOffThePickAndSavesTheSettings) {
    const ToolFolders tool = PrepareTool(L"KelvoraInteractive", FixtureData());
    if (const std::string missing = MissingPrerequisite(tool); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    // Items 1, 6 and 7 are read and ignored; the save writes them empty.
    WriteBytes(tool.settingsFolder + L"\\rvt.ini", "x\r\n0\r\n1\r\n1\r\n0\r\nx\r\nx\r\nx\r\n");

    Caller caller(kCallerTitle);
    ASSERT_TRUE(caller.Start(tool.exe, kCallerTitle));
    HWND main = nullptr;
    ASSERT_TRUE(caller.PumpUntil([&] { return (main = caller.ToolWindow()) != nullptr; }, 60s));
    HWND keyword = caller.ToolControl(main, L"Edit");
    HWND list = caller.ToolControl(main, L"ListBox");
    ASSERT_NE(keyword, nullptr);
    ASSERT_NE(list, nullptr);

    for (wchar_t c : std::wstring(L"千代田")) SendMessageW(keyword, WM_CHAR, c, 1);
    SendMessageW(keyword, WM_CHAR, VK_RETURN, 1);
    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);

    const auto height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    const LPARAM secondLine = MAKELPARAM(10, height + height / 2);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, secondLine);
    SendMessageW(list, WM_LBUTTONUP, 0, secondLine);
    ASSERT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    // GetWindowTextW would read another process's edit control as empty; WM_GETTEXT asks it.
    wchar_t text[64] = {};
    SendMessageW(keyword, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"東京都千代田区皇居外苑");

    SendMessageW(list, WM_KEYDOWN, VK_UP, 1);
    SendMessageW(list, WM_KEYUP, VK_UP, 1);
    ASSERT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
    SendMessageW(keyword, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"東京都千代田区千代田");

    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_EQ(caller.WaitForExit(60s), 0);

    ExpectOneCopyDataFromTheTool(caller, main);
    // In caller mode the clipboard gets the code alone; the address comes through Check2.
    EXPECT_EQ(ReadBytes(tool.settingsFolder + L"\\rvtC.sys"),
              Cp932(L"100-0001\r\n東京都千代田区千代田\r\n\r\n"));
    EXPECT_EQ(ReadBytes(tool.settingsFolder + L"\\rvt.ini"),
              "\r\n0\r\n1\r\n1\r\n0\r\n\r\n\r\n\r\n");
}

}  // namespace
}  // namespace kelvora::test
