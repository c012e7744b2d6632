#include "shell/main/desktop_shell_opener.h"

#include "shell/main/web_engine_setup.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace sonorix {

bool DesktopShellOpener::openAddress(const std::string& address)
{
    const QString text = QString::fromStdString(address);
    // What the desktop's URL handler would run, started here with the
    // environment meant for other programs: the engine switches this
    // process runs with are not the browser's.
    const QString handler = QStandardPaths::findExecutable(m_handler);
    if (handler.isEmpty())
        return QDesktopServices::openUrl(QUrl(text));
    QProcess process;
    process.setProgram(handler);
    process.setArguments({QUrl(text).toString(QUrl::FullyEncoded)});
    process.setProcessEnvironment(environmentForOtherPrograms());
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

}  // namespace sonorix
