// Console output in wide characters: what kelvora-cli writes to a console reads right whatever
// the console's code page, and a redirected handle is told apart from a console.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "desktop/win32/ConsoleUtf8.h"

namespace kelvora {
namespace {

// The characters from the cell at start on: a double-width character read once or twice, as the
// console keeps it, counts once.
std::wstring CharactersAt(HANDLE console, COORD start, DWORD cells) {
    std::wstring read(cells, L' ');
    DWORD got = 0;
    ReadConsoleOutputCharacterW(console, read.data(), cells, start, &got);
    std::wstring text;
    for (DWORD i = 0; i < got; ++i) {
        if (text.empty() || text.back() != read[i]) text += read[i];
    }
    return text;
}

TEST(Win32Console, WritesJapaneseAsCharactersWhateverTheCodePage) {
    FreeConsole();
    if (!AllocConsole()) GTEST_SKIP() << "no console can be made here";
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(console, INVALID_HANDLE_VALUE);
    const HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, console);
    EXPECT_TRUE(IsConsole(stdout));
    for (const UINT codePage : {932u, 437u, 65001u}) {
        SetConsoleOutputCP(codePage);
        CONSOLE_SCREEN_BUFFER_INFO info{};
        ASSERT_TRUE(GetConsoleScreenBufferInfo(console, &info));
        EXPECT_TRUE(WriteConsoleText(stdout, u"千代田¥1"));
        EXPECT_EQ(CharactersAt(console, info.dwCursorPosition, 8).substr(0, 5), L"千代田¥1")
            << "code page " << codePage;
        WriteConsoleText(stdout, u"\n");
    }
    SetStdHandle(STD_OUTPUT_HANDLE, saved);
    CloseHandle(console);
    FreeConsole();
}

TEST(Win32Console, AFileIsNoConsole) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"kelvora-console-test.txt";
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, file);
    EXPECT_FALSE(IsConsole(stdout));
    SetStdHandle(STD_OUTPUT_HANDLE, saved);
    CloseHandle(file);
}

}  // namespace
}  // namespace kelvora
