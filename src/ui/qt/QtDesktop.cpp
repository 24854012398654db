#include "ui/qt/QtDesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QWidget>
#include <chrono>
#include <thread>

namespace kelvora {
namespace {

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Taking the clipboard again: how often, and how long Qt's event reader has each time to receive
// the event with the new time.
constexpr int kClipboardAttempts = 10;
constexpr int kClipboardWaitMs = 20;

}  // namespace

QtDesktop::QtDesktop(std::vector<std::string> arguments) : X11Desktop(std::move(arguments)) {}

void QtDesktop::SetMainWindow(QWidget* window) {
    mainWindow_ = window;
    // Other programs' windows exist only on an X11 display (XWayland included). winId() gives the
    // window its X11 window even while it has never been shown.
    if (window != nullptr && OnX11()) {
        SetSenderWindow([window] { return static_cast<unsigned long>(window->winId()); });
    }
}

void QtDesktop::ShowMessage(const std::u16string& text, MessageIcon icon,
                            const std::u16string& title) {
    QWidget* owner = mainWindow_ != nullptr && mainWindow_->isVisible() ? mainWindow_ : nullptr;
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    ToQString(title), ToQString(text), QMessageBox::Ok, owner);
    box.exec();
}

void QtDesktop::Beep() { QApplication::beep(); }

void QtDesktop::ClipboardClear() { QGuiApplication::clipboard()->clear(QClipboard::Clipboard); }

void QtDesktop::ClipboardSetText(const std::u16string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(ToQString(text), QClipboard::Clipboard);
    if (!OnX11()) return;
    // Qt takes the clipboard with the time of the last event it saw, which the X server refuses
    // when another program (another instance, a keeper) took it since. An event with the
    // server's time brings Qt up to date; then it takes it again.
    for (int attempt = 0; attempt < kClipboardAttempts && !OwnsClipboard(); ++attempt) {
        SendServerTimeToMainWindow();
        std::this_thread::sleep_for(std::chrono::milliseconds(kClipboardWaitMs));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        clipboard->setText(ToQString(text), QClipboard::Clipboard);
    }
    if (!OwnsClipboard()) {
        throw ServiceError("cannot open the clipboard: the X server refused it to the tool");
    }
}

std::u16string QtDesktop::ClipboardGetText() {
    // On X11 Qt gives another owner 5 s for each of several requests, with the window frozen; the
    // X11 services ask once and wait about a second. Our own text Qt has at hand.
    if (!OwnsClipboard()) return ClipboardTextOfOtherOwner();
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdU16String();
}

void QtDesktop::KeepClipboardAfterExit() {
    // Qt hands the clipboard to a running clipboard manager itself as the application ends.
    if (OwnsClipboard()) KeepTextAfterExit(QGuiApplication::clipboard()->text().toStdString());
}

bool QtDesktop::OwnsClipboard() {
    // Qt counts the clipboard as its own once it has asked for it, even when the X server
    // refused; on X11 the server's owner decides.
    return OnX11() ? MainWindowOwnsClipboard() : QGuiApplication::clipboard()->ownsClipboard();
}

}  // namespace kelvora
