#include "shell/main/user_data_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace sonorix {

std::string userDataFolderPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return QDir::toNativeSeparators(base + QStringLiteral("/Bluefinch/Sonorix FREE/")).toStdString();
}

}  // namespace sonorix
