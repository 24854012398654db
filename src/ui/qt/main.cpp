// kelvora: the postal-code lookup window.
#include <QApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "desktop/x11/ClipboardKeeper.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtDesktop.h"
#include "ui/qt/QtTranslations.h"

int main(int argc, char** argv) {
    if (std::getenv(kelvora::kKeeperVariable) != nullptr) return kelvora::RunClipboardKeeper();

    // Callers find the window by its X11 title, so on a Wayland session it runs through XWayland.
    if (std::getenv("WAYLAND_DISPLAY") != nullptr && std::getenv("DISPLAY") != nullptr &&
        std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    // The arguments are the caller's text, never Qt's options: Qt sees only the program name.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName("kelvora");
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
