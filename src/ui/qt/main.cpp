// kelvora: the postal-code lookup window.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "desktop/Version.h"
#include "desktop/x11/ClipboardKeeper.h"
#include "desktop/x11/X11Windows.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtDesktop.h"
#include "ui/qt/QtTranslations.h"

namespace {

constexpr const char* kHelp = R"(使い方 / Usage: kelvora [TITLE[>>>CODE]]
       kelvora --help | --version

郵便番号と住所を調べるウィンドウを開きます。ほかのプログラムがウィンドウのタイトルを渡して起動すると
呼び出しモードになり、閉じるときに選んだ郵便番号と住所を渡します。>>> のあとの郵便番号はすぐに調べます。
Opens the window that looks up Japanese postal codes and addresses. Started by another program
with that program's window title (the whole argument text) it works in caller mode and hands the
picked code and address back when it closes; a postal code after >>> is looked up at once.

  --help     この説明 / this text
  --version  バージョン / the version
端末で調べるには kelvora-cli を使います / on a terminal, use kelvora-cli (kelvora-cli --help).
)";

// Prints text to standard output: 0 when it was written, 2 otherwise.
int Print(const std::string& text) {
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (written) return 0;
    std::fprintf(stderr, "kelvora: 出力に書き込めません / cannot write the output\n");
    return 2;
}

// Qt's X11 platform ends the program with its own message when no display takes it.
bool DisplayNeededAndMissing() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && !std::string(platform).starts_with("xcb")) return false;
    return !kelvora::X11Windows().HasDisplay();
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv(kelvora::kKeeperVariable) != nullptr) return kelvora::RunClipboardKeeper();
    // Exactly --help or --version is a question from a shell, never a caller's title.
    const std::string only = argc == 2 ? argv[1] : "";
    if (only == "--help") return Print(kHelp);
    if (only == "--version")
        return Print("kelvora " + std::string(kelvora::ProgramVersion::kText) + "\n");

    // Callers find the window by its X11 title, so on a Wayland session it runs through XWayland.
    if (std::getenv("WAYLAND_DISPLAY") != nullptr && std::getenv("DISPLAY") != nullptr &&
        std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    if (DisplayNeededAndMissing()) {
        std::fprintf(stderr,
                     "kelvora: ウィンドウを開く画面（X11 ディスプレイ）がありません / a display is "
                     "needed to open the window (DISPLAY is unset or refused); on a terminal, use "
                     "kelvora-cli\n");
        return 2;
    }
    // The arguments are the caller's text, never Qt's options: Qt sees only the program name.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName("kelvora");
    QGuiApplication::setDesktopFileName(QStringLiteral(KELVORA_APP_ID));
    kelvora::InstallJapaneseQtTexts(app);

    kelvora::QtDesktop desktop(arguments);
    kelvora::MainForm form(desktop);
    kelvora::MainWindow window(form);
    desktop.SetMainWindow(&window);

    form.Start();
    int status = 0;
    if (!form.Ended()) {
        window.ShowCentred();
        status = QApplication::exec();
    }
    desktop.KeepClipboardAfterExit();
    return status;
}
