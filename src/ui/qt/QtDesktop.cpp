#include "ui/qt/QtDesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QWidget>

namespace kelvora {
namespace {

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

}  // namespace

QtDesktop::QtDesktop(std::vector<std::string> arguments) : X11Desktop(std::move(arguments)) {}

void QtDesktop::SetMainWindow(QWidget* window) {
    mainWindow_ = window;
    // Other programs' windows exist only on an X11 display (XWayland included). winId() gives the
    // window its X11 window even while it has never been shown.
    if (window != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")) {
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
    QGuiApplication::clipboard()->setText(ToQString(text), QClipboard::Clipboard);
}

std::u16string QtDesktop::ClipboardGetText() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // On X11 Qt gives another owner 5 s for each of several requests, with the window frozen; the
    // X11 services ask once and wait about a second. Our own text Qt has at hand.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !clipboard->ownsClipboard()) {
        return ClipboardTextOfOtherOwner();
    }
    return clipboard->text(QClipboard::Clipboard).toStdU16String();
}

void QtDesktop::KeepClipboardAfterExit() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // Qt hands the clipboard to a running clipboard manager itself as the application ends.
    if (clipboard->ownsClipboard()) KeepTextAfterExit(clipboard->text().toStdString());
}

}  // namespace kelvora
