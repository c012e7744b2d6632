#include "shell/main/user_data_folder.h"

#ifdef _WIN32
#include <QDir>
#include <QStandardPaths>
#else
#include "platform/user_folders.h"
#endif

namespace sonorix {

std::string userDataFolderPath()
{
#ifdef _WIN32
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return QDir::toNativeSeparators(base + QStringLiteral("/Bluefinch/Sonorix FREE/")).toStdString();
#else
    // The same rules as the companion's (absolute XDG_DATA_HOME, the
    // account's home when HOME is unset).
    const auto folder = programUserFolder(UserFolderKind::Data);
    return folder.empty() ? std::string() : folder.string() + "/";
#endif
}

}  // namespace sonorix
