/*
 * Chooses each form role's Qt font: the first installed family from a preference list, sized from
 * the design in points, at normal weight.
 */
#include "ui/qt/Fonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace kelvora {
namespace {

QString FirstInstalled(std::initializer_list<const char*> families) {
    const QStringList installed = QFontDatabase::families();
    for (const char* family : families) {
        const QString name = QString::fromUtf8(family);
        // Family names are matched without regard to case.
        if (installed.contains(name, Qt::CaseInsensitive)) return name;
    }
    // When none is installed, the first preference is returned anyway.
    return QString::fromUtf8(*families.begin());
}

QFont Face(const QString& family, double points) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setWeight(QFont::Normal);
    return font;
}

}  // namespace

QFont FontFor(FontRole role) {
    // Both faces are looked up once, on the first call.
    static const QString gothic =
        FirstInstalled({kGothicFace.data(), "MS PGothic", "IPAPGothic", "IPA Pゴシック"});
    static const QString uiFace = FirstInstalled({"MS UI Gothic", "IPAPGothic", "IPA Pゴシック"});
    const FontDesign& design = Font(role);
    // Centipoints over 100, e.g. 900 gives 9.0 points; an empty design face takes the UI face.
    return Face(design.face.empty() ? uiFace : gothic, design.centipoints / 100.0);
}

}  // namespace kelvora
