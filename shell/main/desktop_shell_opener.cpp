/*
 * Hands a UTF-8 web address to Qt and returns openUrl's own success flag.
 */
#include "shell/main/desktop_shell_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace sonorix {

bool DesktopShellOpener::openAddress(const std::string& address)
{
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

}  // namespace sonorix
