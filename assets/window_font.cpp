/*
 * Asks the font database first, because a QFont made from a missing family name would silently be
 * drawn in a substitute family.
 */
#include "assets/window_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace sonorix {

QFont classicWindowFont()
{
    const QString classic = QStringLiteral("MS Sans Serif");
    QFont font = QFontDatabase::families().contains(classic, Qt::CaseInsensitive)
                     ? QFont(classic)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(8);
    return font;
}

}  // namespace sonorix
