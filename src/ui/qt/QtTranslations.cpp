/*
 * Installs Qt's Japanese qtbase translation, read from Qt's own translations folder, into the
 * application.
 */
#include "ui/qt/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kelvora {

bool InstallJapaneseQtTexts(QCoreApplication& application) {
    // Parented to the application, which then owns it; a translator that fails to load is deleted
    // at once.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace kelvora
