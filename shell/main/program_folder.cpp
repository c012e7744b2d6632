/*
 * Turns Qt's application paths, which use forward slashes, into UTF-8 strings with the platform's
 * own separators.
 */
#include "shell/main/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace sonorix {

std::string programFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + u'/').toStdString();
}

std::string programFilePath()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdString();
}

}  // namespace sonorix
