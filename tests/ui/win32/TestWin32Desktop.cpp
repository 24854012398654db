// The Win32 services against the real system: code page 932 (Wine with LANG=ja_JP.UTF-8, or a
// Japanese Windows), files, the clipboard, and the window lookup and copy-data message.
#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/AnsiCodec.h"
#include "desktop/win32/WideText.h"
#include "desktop/win32/Win32Desktop.h"

namespace kelvora {
namespace {

// EndProgram is given an empty body, so a call to it made by the desktop services during a test
// does nothing and returns; the inherited constructors let the tests build it as they would the
// base.
class TestDesktop : public Win32Desktop {
public:
    using Win32Desktop::Win32Desktop;
    void EndProgram() override {}
};

std::u16string TemporaryFolder() {
    wchar_t buffer[MAX_PATH];
    // The length excludes the terminating null. The trailing backslash that GetTempPathW returns
    // is stripped below so the join does not double it. When the call returns 0, the folder is
    // empty and the name starts with the backslash.
    const DWORD length = GetTempPathW(MAX_PATH, buffer);
    std::wstring folder(buffer, length);
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return FromWide(folder) + u"\\kelvora-desktop-" +
           FromUtf8(std::to_string(GetCurrentProcessId()));
}

// The expected bytes in the tests that call this are CP932, so those tests are skipped on a system
// whose ANSI code page is something else.
void RequireJapaneseCodePage() {
    if (GetACP() != 932) GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
}

// The cases cover an unquoted path, a quoted path with spaces, and a tab after the path. The
// separators after the program are dropped, but the arguments' own quotes, inner spaces and
// trailing spaces are kept. A program path followed only by spaces gives "".
TEST(Win32ArgumentText, IsTheTextAfterTheProgramPathWithItsQuotes) {
    const struct {
        std::u16string commandLine, arguments;
    } cases[] = {
        {u"kelvora.exe", u""},
        {u"kelvora.exe   ", u""},
        {u"\"C:\\Program Files\\K\\kelvora.exe\" 呼び出し元>>>100-0001", u"呼び出し元>>>100-0001"},
        {u"C:\\K\\kelvora.exe \"A title\"  x ", u"\"A title\"  x "},
        {u"\"C:\\K\\kelvora.exe\"\t>>>1000001", u">>>1000001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArgumentText(c.commandLine), c.arguments) << ToUtf8(c.commandLine);
}

// The system-code-page encoder must agree with the library's own CP932 table, including on
// half-width katakana, the tilde-like wave and the full-width minus. Round-tripping through
// DecodeAnsi must also give the text back.
TEST(Win32Codec, SystemCodePageIsCp932RoundTrip) {
    RequireJapaneseCodePage();
    const std::u16string text = u"〒100-0001 東京都千代田区千代田 ｶﾀｶﾅ ～－";
    EXPECT_EQ(EncodeAnsi(text), EncodeCp932(text));
    EXPECT_EQ(DecodeAnsi(EncodeAnsi(text)), text);
    // This fixes one concrete byte pair, so the two encoders cannot pass by agreeing on the same
    // wrong mapping.
    EXPECT_EQ(EncodeAnsi(u"〒"), "\x81\xa7");
}

// DecodeCp932 does not depend on the system code page, so this runs anywhere. Each broken lead
// byte becomes one U+FFFD, and the space after it survives as its own character rather than being
// swallowed as a trail byte.
TEST(Win32Codec, InvalidBytesDecodeToReplacementCharacter) {
    const struct {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"a\x81", u"a\uFFFD"},  // a lead byte cut off by the end
        {"\x81\x20"
         "b",
         u"\uFFFD b"},  // a lead byte before a byte that cannot trail
        {"\x82\xa0", u"あ"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeCp932(c.bytes), c.text) << c.bytes;
}

// The order matters. The folder must not exist yet, a folder counts for PathExists but not for
// FileExists, and a missing parent is not created along the way. The second write replaces the
// whole file. The modification time is checked only to the year.
TEST(Win32Files, WriteReadReplaceAndAttributes) {
    RequireJapaneseCodePage();
    TestDesktop desktop;
    const std::u16string folder = TemporaryFolder();
    ASSERT_FALSE(desktop.PathExists(folder));
    desktop.CreateFolder(folder);
    EXPECT_TRUE(desktop.PathExists(folder));
    EXPECT_FALSE(desktop.FileExists(folder));
    EXPECT_THROW(desktop.CreateFolder(folder + u"\\missing\\inner"), ServiceError);

    const std::u16string file = folder + u"\\rvtC.sys";
    desktop.WriteTextFile(file, u"100-0001\r\n東京都千代田区千代田\r\n\r\n");
    desktop.WriteTextFile(file, u"100-0002\r\n皇居外苑\r\n\r\n");
    EXPECT_TRUE(desktop.FileExists(file));
    EXPECT_EQ(desktop.ReadTextFile(file), u"100-0002\r\n皇居外苑\r\n\r\n");
    const LocalTime modified = desktop.FileModifiedTime(file);
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_EQ(modified.year, now.wYear);

    // A hidden file is reported as absent. The attribute is cleared again before the delete so
    // that DeleteFileW can remove the file.
    SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_FALSE(desktop.FileExists(file)) << "hidden files are not seen";
    SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(Wide(file).c_str());
    EXPECT_THROW(desktop.ReadTextFile(file), ServiceError);
    RemoveDirectoryW(Wide(folder).c_str());
}

// The planted file carries this process's own id in the temporary name, and the write must neither
// reuse it nor delete it. The leftover carries a process id that the existing comment says has no
// process, so the write removes it. That is why only the saved file and the planted one need
// deleting afterwards.
TEST(Win32Files, AReplaceLeavesOthersFilesAloneAndRemovesLeftoversOfEndedWriters) {
    TestDesktop desktop;
    const std::u16string folder = TemporaryFolder();
    desktop.CreateFolder(folder);
    const std::u16string own = FromUtf8(std::to_string(GetCurrentProcessId()));
    const std::u16string planted = folder + u"\\rvt.ini.tmp" + own;  // the older, foreseeable name
    const std::u16string leftover = folder + u"\\rvt.ini.tmp4294967295.Ab12Cd34";  // no process
    for (const std::u16string& path : {planted, leftover}) {
        std::ofstream(std::filesystem::path(Wide(path))) << "someone's";
    }
    desktop.WriteTextFile(folder + u"\\rvt.ini", u"saved");
    EXPECT_EQ(desktop.ReadTextFile(folder + u"\\rvt.ini"), u"saved");
    EXPECT_EQ(desktop.ReadTextFile(planted), u"someone's");
    EXPECT_FALSE(desktop.FileExists(leftover));
    for (const std::u16string& path : {folder + u"\\rvt.ini", planted}) {
        DeleteFileW(Wide(path).c_str());
    }
    RemoveDirectoryW(Wide(folder).c_str());
}

TEST(Win32Files, RemovesAFileAndNothingWhenThereIsNone) {
    TestDesktop desktop;
    const std::u16string folder = TemporaryFolder();
    desktop.CreateFolder(folder);
    const std::u16string file = folder + u"\\rvtC.sys";
    desktop.WriteTextFile(file, u"earlier");
    desktop.RemoveFile(file);
    EXPECT_FALSE(desktop.FileExists(file));
    // Removing a path that is already gone must not throw. A folder at the path must throw and
    // stay in place for RemoveDirectoryW.
    desktop.RemoveFile(file);  // gone already: nothing happens
    desktop.CreateFolder(file);
    EXPECT_THROW(desktop.RemoveFile(file), ServiceError) << "a folder is not removed";
    RemoveDirectoryW(Wide(file).c_str());
    RemoveDirectoryW(Wide(folder).c_str());
}

// Two desktops stand in for two holders of the same lock file. Acquiring a lock one already holds
// returns at once. The other holder gives up after its 100 limit with ServiceError, and succeeds
// once the lock is released.
TEST(Win32Files, ALockIsHeldByOneHolderAtATime) {
    TestDesktop first, second;
    const std::u16string folder = TemporaryFolder();
    first.CreateFolder(folder);
    const std::u16string lock = folder + u"\\rvtC.lock";
    first.AcquireLock(lock, 100);
    first.AcquireLock(lock, 100);  // held already: at once
    EXPECT_THROW(second.AcquireLock(lock, 100), ServiceError);
    first.ReleaseLock(lock);
    second.AcquireLock(lock, 100);
    second.ReleaseLock(lock);
    DeleteFileW(Wide(lock).c_str());
    RemoveDirectoryW(Wide(folder).c_str());
}

TEST(Win32Files, AppDataFolderIsTheRoamingFolder) {
    TestDesktop desktop;
    wchar_t expected[MAX_PATH];
    // The expected value is read straight from the APPDATA environment variable.
    ASSERT_EQ(GetEnvironmentVariableW(L"APPDATA", expected, MAX_PATH) > 0, true);
    EXPECT_EQ(desktop.AppDataFolder(), FromWide(expected));
}

// After a clear, the text reads back as empty. The raw CF_TEXT bytes are then read past the
// desktop to prove the text is stored as CP932, not as UTF-16, before the desktop reads it back
// itself.
TEST(Win32Clipboard, HoldsTextInTheSystemCodePage) {
    RequireJapaneseCodePage();
    TestDesktop desktop;
    desktop.ClipboardClear();
    EXPECT_EQ(desktop.ClipboardGetText(), u"");
    desktop.ClipboardSetText(u"〒100-0001 東京都千代田区千代田");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE memory = GetClipboardData(CF_TEXT);
    ASSERT_NE(memory, nullptr);
    const std::string bytes(static_cast<const char*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    CloseClipboard();
    EXPECT_EQ(bytes, EncodeCp932(u"〒100-0001 東京都千代田区千代田"));
    EXPECT_EQ(desktop.ClipboardGetText(), u"〒100-0001 東京都千代田区千代田");
}

// Another program holding the clipboard: this test program started again with
// KELVORA_HOLD_CLIPBOARD_MS set opens the clipboard for a window of its own, signals, holds it
// that long and exits. (Wine holds the clipboard against others only for an owner window in
// another process.)
constexpr wchar_t kHoldVariable[] = L"KELVORA_HOLD_CLIPBOARD_MS";
// The parent and the child share this event by its name, so the child can signal the parent.
constexpr wchar_t kHeldEvent[] = L"KelvoraTestClipboardHeld";

// This runs during static initialisation, before any test starts. In the child started by
// ClipboardHolder, the variable is set, so the child opens the clipboard for its own window,
// signals, sleeps for the given milliseconds and exits with 0 when it held the clipboard or 1 when
// it did not. In the parent it only returns false.
const bool kRunsAsClipboardHolder = [] {
    wchar_t value[16];
    if (GetEnvironmentVariableW(kHoldVariable, value, 16) == 0) return false;
    HANDLE held = OpenEventW(EVENT_MODIFY_STATE, FALSE, kHeldEvent);
    HWND owner =
        CreateWindowW(L"STATIC", L"holder", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    const BOOL opened = OpenClipboard(owner);
    if (held != nullptr) SetEvent(held);
    Sleep(static_cast<DWORD>(_wtoi(value)));
    if (opened) CloseClipboard();
    ExitProcess(opened ? 0 : 1);
}();

class ClipboardHolder {
public:
    // The manual-reset event is created before the child starts so the child can open it. The
    // variable is set only around CreateProcessW: the child inherits it from the null environment
    // argument, and clearing it afterwards keeps this process and later children from acting as
    // holders. The wait of up to 10 s returns once the clipboard is held.
    explicit ClipboardHolder(DWORD milliseconds) {
        held_ = CreateEventW(nullptr, TRUE, FALSE, kHeldEvent);
        wchar_t program[MAX_PATH];
        GetModuleFileNameW(nullptr, program, MAX_PATH);
        SetEnvironmentVariableW(kHoldVariable, std::to_wstring(milliseconds).c_str());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
        started_ = CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &startup, &process_);
        SetEnvironmentVariableW(kHoldVariable, nullptr);
        if (started_) WaitForSingleObject(held_, 10000);
    }
    // Waiting up to 20 s for the child to exit means its hold on the clipboard is over before the
    // next step uses the clipboard.
    ~ClipboardHolder() {
        if (started_) {
            WaitForSingleObject(process_.hProcess, 20000);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
        CloseHandle(held_);
    }
    bool Started() const { return started_; }

private:
    HANDLE held_ = nullptr;
    PROCESS_INFORMATION process_{};
    BOOL started_ = FALSE;
};

// The 150 ms holder is inside braces so its destructor waits for the child to exit before the
// read. The set inside that scope has to wait out the hold and succeed. Against a 3000 ms hold,
// the set must throw a ServiceError whose message mentions the clipboard.
TEST(Win32Clipboard, WaitsBrieflyForAnotherHolderThenReportsIt) {
    RequireJapaneseCodePage();
    TestDesktop desktop;
    {
        ClipboardHolder briefly(150);
        ASSERT_TRUE(briefly.Started());
        desktop.ClipboardSetText(u"100-0001");
    }
    EXPECT_EQ(desktop.ClipboardGetText(), u"100-0001");
    ClipboardHolder tooLong(3000);
    ASSERT_TRUE(tooLong.Started());
    try {
        desktop.ClipboardSetText(u"100-0002");
        FAIL() << "a clipboard held for three seconds should be reported";
    } catch (const ServiceError& error) {
        EXPECT_NE(std::string(error.what()).find("clipboard"), std::string::npos) << error.what();
    }
}

// A window of this process receives the copy-data message the way a caller does.
struct Received {
    // dwData starts at 99, so the check for 0 shows that the message set it. The count shows the
    // message was delivered exactly once.
    int count = 0;
    WPARAM sender = 0;
    ULONG_PTR dwData = 99;
    std::string bytes;
};
Received received;

// The payload bytes, including any embedded null, are copied into received while the message is
// being handled. Returning TRUE reports the data as accepted.
LRESULT CALLBACK ReceiverProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        ++received.count;
        received.sender = wParam;
        received.dwData = data->dwData;
        received.bytes.assign(static_cast<const char*>(data->lpData), data->cbData);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// rundll32 says nothing when no program opens the target (a system without a web browser): the
// page's path is reported, as on Linux, without starting it.
TEST(Win32Shell, ATargetThatNoProgramOpensIsReportedByItsPath) {
    TestDesktop desktop;
    // The extensions and schemes here are meant to have no program registered to open them. Each
    // target must raise ViewerError, whose message names the target and whose Reason names the
    // unknown extension or scheme.
    const std::vector<std::u16string> targets{u"C:\\Kelvora\\ravto.kelvora-no-viewer",
                                              u"file:///C:/Kelvora/ravto.kelvora-no-viewer#about",
                                              u"kelvora-no-viewer://kelvora.example.jp/"};
    for (const std::u16string& target : targets) {
        try {
            desktop.OpenWithShell(target);
            ADD_FAILURE() << ToUtf8(target) << ": nothing was reported";
        } catch (const ViewerError& error) {
            EXPECT_NE(std::string(error.what()).find(ToUtf8(target)), std::string::npos)
                << error.what();
            EXPECT_NE(error.Reason().find("kelvora-no-viewer"), std::string::npos)
                << error.Reason();
        }
    }
}

// Both windows share one class. The sender is set as the main window so that its handle is the
// wParam the receiver sees. The lookup matches a whole title regardless of case, while a prefix or
// an empty title finds nothing.
TEST(Win32Windows, FindsByWholeTitleIgnoringCaseAndSendsCopyData) {
    RequireJapaneseCodePage();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ReceiverProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"KelvoraTestReceiver";
    RegisterClassW(&windowClass);
    HWND receiver = CreateWindowW(L"KelvoraTestReceiver", L"受け取り側 Caller", WS_OVERLAPPED, 0, 0,
                                  100, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    HWND sender = CreateWindowW(L"KelvoraTestReceiver", L"sender", WS_OVERLAPPED, 0, 0, 100, 100,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(receiver, nullptr);
    TestDesktop desktop;
    desktop.SetMainWindow(sender);

    EXPECT_EQ(desktop.FindWindowByTitle(u"受け取り側 caller"),
              reinterpret_cast<WindowId>(receiver));
    EXPECT_EQ(desktop.FindWindowByTitle(u"受け取り側"), 0u)
        << "a title that only begins does not count";
    EXPECT_EQ(desktop.FindWindowByTitle(u""), 0u);

    // The length of 6 keeps the trailing null in the payload. The count is checked straight after
    // the call, so the message must already have been handled when the call returns.
    desktop.SendCopyDataMessage(reinterpret_cast<WindowId>(receiver), 0, std::string("120_1\0", 6));
    EXPECT_EQ(received.count, 1);
    EXPECT_EQ(received.sender, reinterpret_cast<WPARAM>(sender));
    EXPECT_EQ(received.dwData, 0u);
    EXPECT_EQ(received.bytes, std::string("120_1\0", 6));
    DestroyWindow(sender);
    DestroyWindow(receiver);
}

TEST(Win32Windows, ActivationNeedsATitleThatEqualsOrBegins) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"KelvoraTestActivated";
    RegisterClassW(&windowClass);
    HWND window =
        CreateWindowW(L"KelvoraTestActivated", L"Activated Caller Window", WS_OVERLAPPEDWINDOW, 0,
                      0, 100, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    // The window is minimised without being activated. Activation by the exact title or by a title
    // that begins it must succeed and leave the window minimised, while an unmatched title or an
    // empty one must return false.
    ShowWindow(window, SW_SHOWMINNOACTIVE);
    TestDesktop desktop;
    EXPECT_TRUE(desktop.ActivateWindow(u"Activated Caller Window"));
    EXPECT_TRUE(IsIconic(window)) << "a minimized window stays minimized";
    EXPECT_TRUE(desktop.ActivateWindow(u"Activated Caller"));
    EXPECT_FALSE(desktop.ActivateWindow(u"No Such Kelvora Window"));
    EXPECT_FALSE(desktop.ActivateWindow(u""));
    DestroyWindow(window);
}

}  // namespace
}  // namespace kelvora
