#pragma once
// The window under the offscreen platform: a program folder with a small data file, a settings
// folder of its own, and a desktop that answers message boxes and counts beeps instead of
// blocking or sounding.
#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtDesktop.h"

namespace kelvora::test {

// The one QApplication of the test program, on the offscreen platform unless one is set.
QApplication& TestApplication();

struct ShownMessage {
    std::u16string text;
    MessageIcon icon;
    std::u16string title;
};

class TestDesktop : public QtDesktop {
public:
    TestDesktop(std::filesystem::path programFolder, std::filesystem::path appData,
                std::u16string commandLine);

    std::u16string ProgramFolder() override;
    std::u16string CommandLine() override { return commandLine_; }
    std::u16string AppDataFolder() override;
    void ShowMessage(const std::u16string& text, MessageIcon icon,
                     const std::u16string& title) override;
    void Beep() override { ++beeps; }
    void OpenWithShell(const std::u16string& target) override { opened.push_back(target); }

    std::vector<ShownMessage> messages;
    std::vector<std::u16string> opened;
    int beeps = 0;

private:
    std::filesystem::path programFolder_, appData_;
    std::u16string commandLine_;
};

// A scratch program folder holding a data file of the given records (code, address).
class WindowRun {
public:
    explicit WindowRun(const std::vector<std::pair<std::u16string, std::u16string>>& records,
                       std::u16string commandLine = u"");
    ~WindowRun();

    // Runs the start-up sequence and shows the window unless it ended.
    void Start();
    template <typename W>
    W* Find(const char* name) const {
        return window->findChild<W*>(QString::fromUtf8(name));
    }
    std::filesystem::path SettingsFile() const;

    std::filesystem::path root;
    std::unique_ptr<TestDesktop> desktop;
    std::unique_ptr<MainForm> form;
    std::unique_ptr<MainWindow> window;
};

// The sample records most tests search.
const std::vector<std::pair<std::u16string, std::u16string>>& SampleRecords();

}  // namespace kelvora::test
