#include "QtDesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>

#include "ClipboardKeeper.h"
#include "WindowTitles.h"

namespace kelvora {
namespace {

// How long the close sequence waits for a caller to handle the copy-data message.
constexpr int kCopyDataTimeoutMs = 5000;

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

std::vector<std::u16string> Titles(const std::vector<X11Windows::TopLevel>& windows) {
    std::vector<std::u16string> titles;
    for (const auto& window : windows) titles.push_back(window.title);
    return titles;
}

}  // namespace

QtDesktop::QtDesktop(std::vector<std::string> arguments) : PlatformDesktop(std::move(arguments)) {}

bool QtDesktop::OnX11() const { return QGuiApplication::platformName() == QLatin1String("xcb"); }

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
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdU16String();
}

bool QtDesktop::ActivateWindow(const std::u16string& title) {
    if (!OnX11()) return false;
    const auto windows = x11_.TopLevelWindows();
    const auto chosen = ChooseWindowToActivate(Titles(windows), title);
    if (!chosen) return false;
    x11_.Activate(windows[*chosen].window);
    return true;
}

WindowId QtDesktop::FindWindowByTitle(const std::u16string& title) {
    if (!OnX11()) return 0;
    const auto windows = x11_.TopLevelWindows();
    const auto found = FindTitleIgnoringCase(Titles(windows), title);
    return found ? windows[*found].window : 0;
}

void QtDesktop::SendCopyDataMessage(WindowId window, std::uint32_t dwData,
                                    const std::string& bytes) {
    if (!OnX11() || mainWindow_ == nullptr) return;
    // winId() gives the window its X11 window even while it has never been shown.
    x11_.SendCopyData(window, mainWindow_->winId(), dwData, bytes, kCopyDataTimeoutMs);
}

void QtDesktop::KeepClipboardAfterExit() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!OnX11() || !clipboard->ownsClipboard()) return;
    const QString text = clipboard->text(QClipboard::Clipboard);
    // Qt hands the clipboard to a running clipboard manager itself as the application ends.
    if (text.isEmpty() || x11_.ClipboardManagerRunning()) return;
    std::string failure;
    if (!StartClipboardKeeper(text.toStdString(), &failure)) {
        std::fprintf(stderr,
                     "kelvora: the picked text stays on the clipboard only while the tool "
                     "runs: %s\n",
                     failure.c_str());
    }
}

}  // namespace kelvora
