// The Qt window on the offscreen platform, on the default data: start-up to the window shown
// with its records loaded, and Enter in the keyword box to the list filled and the status
// written (painted).
// Usage: bench_window [benchmark options] [DATA_FILE]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <optional>

#include "BenchData.h"
#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtDesktop.h"

namespace kelvora::bench {
namespace {

namespace fs = std::filesystem;

// The program folder is the data file's folder; settings go to a scratch folder; a message box
// would block, so it is only counted.
class BenchDesktop : public QtDesktop {
public:
    BenchDesktop(fs::path programFolder, fs::path appData)
        : QtDesktop({}), programFolder_(std::move(programFolder)), appData_(std::move(appData)) {}
    std::u16string ProgramFolder() override { return FromUtf8(programFolder_.string()); }
    std::u16string AppDataFolder() override { return FromUtf8(appData_.string()); }
    void ShowMessage(const std::u16string&, MessageIcon, const std::u16string&) override {
        ++messages;
    }
    // Counts every ShowMessage call, since a real box would block the run; EnterToListed turns any
    // nonzero count into a benchmark error.
    int messages = 0;

private:
    fs::path programFolder_, appData_;
};

fs::path g_programFolder;
fs::path g_appData;

// Members are built in declaration order: the form takes the finished desktop and the window takes
// the finished form, so reordering these fields would pass references to unconstructed objects.
struct Window {
    Window() : desktop(g_programFolder, g_appData), form(desktop), window(form) {
        desktop.SetMainWindow(&window);
    }
    void StartAndShow() {
        form.Start();
        window.ShowCentred();
        // Runs the pending events so that showing and painting finish inside the timed part.
        QApplication::processEvents();
    }
    BenchDesktop desktop;
    MainForm form;
    MainWindow window;
};

void StartToShown(benchmark::State& state) {
    std::optional<Window> window;
    for (auto _ : state) {
        // Only the teardown of the previous window is kept out of the timing; on the first pass
        // reset finds nothing to destroy.
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
        window.emplace();
        window->StartAndShow();
    }
}

void EnterToListed(benchmark::State& state, const std::u16string& keyword) {
    Window window;
    window.StartAndShow();
    auto* box = window.window.findChild<QLineEdit*>("Text1");
    // The keyword is set once, so every iteration presses Enter on the same text.
    box->setText(QString::fromUtf16(keyword.data(), static_cast<qsizetype>(keyword.size())));
    for (auto _ : state) {
        QTest::keyClick(box, Qt::Key_Return);
        // Without this the list fill and status paint could land after the iteration's clock
        // stops.
        QApplication::processEvents();
    }
    state.counters["results"] = static_cast<double>(window.form.ResultCount());
    if (window.desktop.messages > 0) state.SkipWithError("a message box came up");
}

}  // namespace
}  // namespace kelvora::bench

int main(int argc, char** argv) {
    using namespace kelvora::bench;
    benchmark::Initialize(&argc, argv);
    const fs::path data = fs::absolute(DataPath(argc, argv));
    if (data.filename() != "qlKEN_ALL.CSV" || !fs::exists(data)) {
        std::fprintf(stderr, "the window reads qlKEN_ALL.CSV from its folder; %s is not one\n",
                     data.string().c_str());
        return 2;
    }
    g_programFolder = data.parent_path();
    // The process id keeps concurrent runs from sharing one settings folder.
    g_appData = fs::temp_directory_path() / ("kelvora-bench-" + std::to_string(::getpid()));
    fs::create_directories(g_appData);
    // A platform the user chose is left in place; it has to be set before QApplication is
    // constructed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt is given only the program name, not the data path left after the benchmark options.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);

    benchmark::RegisterBenchmark("window/start_to_shown", StartToShown)
        ->Unit(benchmark::kMillisecond);
    for (const char* keyword : {"千代田", "-"}) {
        benchmark::RegisterBenchmark((std::string("window/enter_to_listed/") + keyword).c_str(),
                                     EnterToListed, kelvora::FromUtf8(keyword))
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Only reached on a normal end; the early return above leaves no folder to remove.
    fs::remove_all(g_appData);
    return 0;
}
