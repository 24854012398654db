#pragma once
// A program folder, a data file and an application-data folder in a scratch folder under the
// temporary folder, served by the real Linux file services; the window services are recorded
// in memory so that the tests can see what the user is shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "desktop/TextLines.h"
#include "desktop/linux/LinuxDesktop.h"

namespace kelvora::test {

namespace fs = std::filesystem;

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class RecordingDesktop : public LinuxDesktop {
public:
    RecordingDesktop(std::vector<std::string> arguments, fs::path programFolder)
        : LinuxDesktop(std::move(arguments)), programFolder_(std::move(programFolder)) {}

    // What the user was shown, and what reached other programs.
    std::vector<std::string> messages;
    int endProgramCount = 0;
    std::map<WindowId, std::u16string> windows;  // other programs' top-level windows
    std::vector<std::string> sentPayloads;
    std::u16string clipboard;
    bool clipboardHeld = false;  // another program holds the clipboard
    bool lockHeld = false;       // another instance holds the hand-off lock and never lets go
    // "wait <ms>" for every attempt at a lock, with what the longest wait would have been, in
    // order with what a test adds.
    std::vector<std::string> events;

    std::u16string ProgramFolder() override { return FromUtf8(programFolder_.string()); }
    void EndProgram() override { ++endProgramCount; }
    void ShowMessage(const std::u16string& text, MessageIcon, const std::u16string&) override {
        messages.push_back(ToUtf8(text));
    }
    void Beep() override {}
    void ClipboardClear() override { Clipboard() = u""; }
    void ClipboardSetText(const std::u16string& text) override { Clipboard() = text; }
    std::u16string ClipboardGetText() override { return Clipboard(); }
    bool ActivateWindow(const std::u16string& title) override {
        return !title.empty() && FindWindowByTitle(title) != 0;
    }
    WindowId FindWindowByTitle(const std::u16string& title) override {
        for (const auto& [id, windowTitle] : windows) {
            if (windowTitle == title) return id;
        }
        return 0;
    }
    void SendCopyDataMessage(WindowId, std::uint32_t, const std::string& bytes) override {
        sentPayloads.push_back(bytes);
    }
    void AcquireLock(const std::u16string& path, int timeoutMs) override {
        events.push_back("wait " + std::to_string(timeoutMs));
        if (lockHeld)
            throw ServiceError("cannot lock " + ToUtf8(path) + ": another instance holds it");
        LinuxDesktop::AcquireLock(path, timeoutMs);
    }

private:
    std::u16string& Clipboard() {
        if (clipboardHeld)
            throw ServiceError("cannot open the clipboard: another program holds it");
        return clipboard;
    }
    fs::path programFolder_;
};

// The scratch tree: <root>/programs/Post/qlKEN_ALL.CSV and the application-data folder
// <root>/config (XDG_CONFIG_HOME), whose settings folder is <root>/config/Post.
class FaultMachine : public ::testing::Test {
protected:
    void SetUp() override {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');  // parameterized tests: Name/Row
        root_ = fs::temp_directory_path() /
                ("kelvora-faults-" + std::to_string(::getpid()) + "-" + test);
        fs::remove_all(root_);
        fs::create_directories(programFolder_ = root_ / "programs" / "Post");
        fs::create_directories(appData_ = root_ / "config");
        settingsDir_ = appData_ / "Post";
        dataFile_ = programFolder_ / "qlKEN_ALL.CSV";
        savedXdg_ = std::getenv("XDG_CONFIG_HOME") != nullptr ? std::getenv("XDG_CONFIG_HOME") : "";
        ::setenv("XDG_CONFIG_HOME", appData_.c_str(), 1);
        WriteBytes(dataFile_, EncodeCp932(JoinTextLines(SampleLines())));
    }
    void TearDown() override {
        form_.reset();
        desktop_.reset();
        if (savedXdg_.empty()) {
            ::unsetenv("XDG_CONFIG_HOME");
        } else {
            ::setenv("XDG_CONFIG_HOME", savedXdg_.c_str(), 1);
        }
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(root_, ignored)) {
            if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all, ignored);
        }
        fs::remove_all(root_, ignored);
    }

    static std::vector<std::u16string> SampleLines() {
        return {u"1000001 東京都千代田区千代田　　　　　　　",
                u"1000002 東京都千代田区皇居外苑　　　　　　　",
                u"2310001 神奈川県横浜市中区新港　　　　　　　", u"eNd"};
    }

    // A run with this command line (empty: normal mode).
    MainForm& Form(const std::string& commandLine = "") {
        std::vector<std::string> arguments;
        if (!commandLine.empty()) arguments.push_back(commandLine);
        desktop_ = std::make_unique<RecordingDesktop>(arguments, programFolder_);
        form_ = std::make_unique<MainForm>(*desktop_);
        return *form_;
    }
    RecordingDesktop& Desktop() { return *desktop_; }

    void Search(const std::u16string& keyword) {
        form_->ChangeKeywordText(keyword);
        form_->KeyPressInKeyword(kEnterKey);
    }

    // Every entry under the scratch root with its bytes ("<folder>" for folders): a run that
    // writes nothing leaves it equal.
    std::map<std::string, std::string> Tree() const {
        std::map<std::string, std::string> tree;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            tree[entry.path().string()] =
                entry.is_directory() ? std::string("<folder>") : Bytes(entry.path());
        }
        return tree;
    }

    fs::path root_, programFolder_, appData_, settingsDir_, dataFile_;

private:
    std::string savedXdg_;
    std::unique_ptr<RecordingDesktop> desktop_;
    std::unique_ptr<MainForm> form_;
};

}  // namespace kelvora::test
