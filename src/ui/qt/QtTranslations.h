#pragma once
// Qt's own texts (the keyword box's context menu, the message boxes' buttons) in Japanese, like
// the rest of the window, from Qt's translations (Debian's qt6-translations-l10n).
class QCoreApplication;

namespace kelvora {

// Loads and installs qtbase_ja from Qt's translations folder; false when it is missing there, and
// Qt's texts then stay in English.
bool InstallJapaneseQtTexts(QCoreApplication& application);

}  // namespace kelvora
