// The running program's help file, from its own file path.

#include "shell/help/program_help_file.h"

#include "platform/html_help.h"

#include <QCoreApplication>
#include <QDir>

namespace sonorix {

std::string programHelpFilePath()
{
    const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    return helpFilePathFor(program.toLocal8Bit().toStdString());
}

}  // namespace sonorix
