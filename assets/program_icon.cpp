/*
 * Gathers six PNG resources into one icon, each named by its size, such as sonorix-16.png.
 */
#include "assets/program_icon.h"

namespace sonorix {

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/assets/icons/sonorix-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace sonorix
