/*
 * Builds the scaffolding the Qt window tests share: one process-wide QApplication, a TestDesktop
 * that records messages, opened targets and beeps instead of showing or sounding them, and
 * WindowRun, a scratch program folder with a data file. WindowRun writes the records as a CP932
 * file under its own temporary root, then creates the desktop, the form on the desktop and the
 * window on the form, in that order, and links the window back to the desktop. Nothing runs until
 * Start, which drives the form's start-up and shows the window only if the form has not already
 * ended. The destructor drops the window and then deletes the scratch folder.
 */
#include "QtTestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "desktop/AnsiCodec.h"
#include "desktop/TextLines.h"

// Under LeakSanitizer: fontconfig keeps its caches to the end of the process by design.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace kelvora::test {

namespace fs = std::filesystem;

// argc and argv are static because QApplication keeps references to them for as long as it lives.
QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "test_qt_window";
    static char* argv[] = {name, nullptr};
    // The offscreen platform is set only when none is given, and before the QApplication is built,
    // since Qt picks its platform at construction.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Never destroyed: tearing Qt down among the program's static destructors crashes it.
    static auto* application = new QApplication(argc, argv);
    return *application;
}

TestDesktop::TestDesktop(fs::path programFolder, fs::path appData, std::u16string commandLine)
    : QtDesktop({}),
      programFolder_(std::move(programFolder)),
      appData_(std::move(appData)),
      commandLine_(std::move(commandLine)) {}

// The path goes through its narrow string, taken as UTF-8.
std::u16string TestDesktop::ProgramFolder() { return FromUtf8(programFolder_.string()); }
std::u16string TestDesktop::AppDataFolder() { return FromUtf8(appData_.string()); }

void TestDesktop::ShowMessage(const std::u16string& text, MessageIcon icon,
                              const std::u16string& title) {
    // Recorded instead of shown, so no modal box blocks a test; the tests read the text, icon and
    // title back from messages.
    messages.push_back({text, icon, title});
}

const std::vector<std::pair<std::u16string, std::u16string>>& SampleRecords() {
    static const std::vector<std::pair<std::u16string, std::u16string>> records{
        {u"1000001", u"東京都千代田区千代田"},   {u"1000002", u"東京都千代田区皇居外苑"},
        {u"1010021", u"東京都千代田区外神田"},   {u"2310001", u"神奈川県横浜市中区新港"},
        {u"2600001", u"千葉県千葉市中央区都町"}, {u"0600000", u"北海道札幌市中央区"},
    };
    return records;
}

WindowRun::WindowRun(const std::vector<std::pair<std::u16string, std::u16string>>& records,
                     std::u16string commandLine) {
    TestApplication();
    // The process id and a per-process count give each run its own root, both within one test
    // program and across programs running side by side.
    static int runs = 0;
    root = fs::temp_directory_path() /
           ("kelvora-qt-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    // Clears anything left under the same name by an earlier process that had the same id.
    fs::remove_all(root);
    fs::create_directories(root / "Post");
    fs::create_directories(root / "appdata");
    std::vector<std::u16string> lines;
    for (const auto& [code, address] : records)
        lines.push_back(code + u" " + address + u"　　　　　　　");
    lines.push_back(u"eNd");
    // Written in binary, so the bytes of the encoded text reach the file unchanged.
    std::ofstream(root / "Post" / "qlKEN_ALL.CSV", std::ios::binary)
        << EncodeCp932(JoinTextLines(lines));

    // The form takes the desktop and the window takes the form, so they must be built in this
    // order.
    desktop =
        std::make_unique<TestDesktop>(root / "Post", root / "appdata", std::move(commandLine));
    form = std::make_unique<MainForm>(*desktop);
    window = std::make_unique<MainWindow>(*form);
    desktop->SetMainWindow(window.get());
}

WindowRun::~WindowRun() {
    // Inside the destructor's body, so the window is gone before the folder it was started from is
    // deleted.
    window.reset();
    fs::remove_all(root);
}

void WindowRun::Start() {
    form->Start();
    // The form can end during start-up, for a missing data file or a code with one result, and
    // then the window stays hidden.
    if (!form->Ended()) window->ShowCentred();
    // Lets the show and its layout take effect before the test reads geometry or pixels.
    QApplication::processEvents();
}

fs::path WindowRun::SettingsFile() const { return root / "appdata" / "Post" / "rvt.ini"; }

}  // namespace kelvora::test
