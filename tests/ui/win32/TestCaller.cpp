// kelvora.exe started by a calling program: the hand-off without a window for a code with one
// result, and an interactive run driven by window messages.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CallerHarness.h"
#include "app/FormLayout.h"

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
    EXPECT_FALSE(caller.Received()[0].senderVisible) << "hidden as the close sequence starts";
    // In caller mode the clipboard gets the code alone; the address comes through Check2.
    EXPECT_EQ(ReadBytes(tool.settingsFolder + L"\\rvtC.sys"),
              Cp932(L"100-0001\r\n東京都千代田区千代田\r\n\r\n"));
    EXPECT_EQ(ReadBytes(tool.settingsFolder + L"\\rvt.ini"),
              "\r\n0\r\n1\r\n1\r\n0\r\n\r\n\r\n\r\n");
}

// The tool started without a caller, its window shown, with the keyword box and the list.
struct ShownTool {
    Caller caller{L"Kelvora test"};
    HWND main = nullptr, keyword = nullptr, list = nullptr;

    explicit ShownTool(const ToolFolders& tool) {
        if (!caller.Start(tool.exe, L"")) return;
        caller.PumpUntil([&] { return (main = caller.ToolWindow()) != nullptr; }, 60s);
        if (main == nullptr) return;
        keyword = caller.ToolControl(main, L"Edit");
        list = caller.ToolControl(main, L"ListBox");
    }
    void Search(const std::wstring& text) {
        SendMessageW(keyword, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(keyword, WM_CHAR, VK_RETURN, 1);
    }
};

void PutOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

TEST(ToolWindow, TheKeywordBoxCutsAPasteAtItsBound) {
    const ToolFolders tool = PrepareTool(L"KelvoraPaste", FixtureData());
    if (const std::string missing = MissingPrerequisite(tool); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    ShownTool shown(tool);
    ASSERT_NE(shown.keyword, nullptr);
    PutOnClipboard(std::wstring(60000, L'千'));
    SendMessageW(shown.keyword, WM_PASTE, 0, 0);
    EXPECT_EQ(SendMessageW(shown.keyword, WM_GETTEXTLENGTH, 0, 0), kKeywordMaxLength);
    PostMessageW(shown.main, WM_CLOSE, 0, 0);
    EXPECT_EQ(shown.caller.WaitForExit(60s), 0);
}

// Mouse input as the user gives it, in screen pixels.
void MouseAt(POINT point, DWORD buttons) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | buttons;
    SendInput(1, &input, sizeof input);
}

// Dragging the thumb of a list of every record reaches lines beyond 16-bit positions.
TEST(ToolWindow, TheListsScrollThumbReachesEveryLineOfTheLargestList) {
    std::string data;
    for (int i = 0; i < 150001; ++i) {
        data += Record(std::to_wstring(1000000 + i), L"東京都千代田区千代田");
    }
    data += "eNd\r\n";
    const ToolFolders tool = PrepareTool(L"KelvoraScroll", data);
    if (const std::string missing = MissingPrerequisite(tool); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    ShownTool shown(tool);
    ASSERT_NE(shown.list, nullptr);
    shown.Search(L"-");
    const auto count = static_cast<int>(SendMessageW(shown.list, LB_GETCOUNT, 0, 0));
    ASSERT_EQ(count, 150001);

    // The vertical scroll bar runs down the right edge inside the list's sunken border.
    RECT outer{}, client{};
    GetWindowRect(shown.list, &outer);
    GetClientRect(shown.list, &client);
    const int edge = (outer.right - outer.left - client.right - GetSystemMetrics(SM_CXVSCROLL)) / 2;
    const int x = outer.right - edge - GetSystemMetrics(SM_CXVSCROLL) / 2;
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    const int trackTop = outer.top + edge + arrow, trackBottom = outer.bottom - edge - arrow;
    const int lines =
        client.bottom / static_cast<int>(SendMessageW(shown.list, LB_GETITEMHEIGHT, 0, 0));
    auto topLine = [&] {
        shown.caller.PumpUntil([] { return false; }, 300ms);
        return static_cast<int>(SendMessageW(shown.list, LB_GETTOPINDEX, 0, 0));
    };

    MouseAt({x, trackTop + 3}, 0);
    MouseAt({x, trackTop + 3}, MOUSEEVENTF_LEFTDOWN);
    topLine();
    MouseAt({x, (trackTop + trackBottom) / 2}, 0);
    const int middle = topLine();
    EXPECT_GT(middle, count * 4 / 10) << "dragged to the middle";
    EXPECT_LT(middle, count * 6 / 10) << "dragged to the middle";
    MouseAt({x, (trackTop + trackBottom) / 2}, MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(topLine(), middle) << "the thumb stays where it was let go";

    // The pointer is still on the thumb.
    MouseAt({x, (trackTop + trackBottom) / 2}, MOUSEEVENTF_LEFTDOWN);
    topLine();
    MouseAt({x, trackBottom + arrow / 2}, 0);
    MouseAt({x, trackBottom + arrow / 2}, MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(topLine(), count - lines) << "dragged to the end, the last line shows";

    PostMessageW(shown.main, WM_CLOSE, 0, 0);
    EXPECT_EQ(shown.caller.WaitForExit(60s), 0);
}

}  // namespace
}  // namespace kelvora::test
