#include "shell/main/damaged_settings_file.h"

#include <QFile>
#include <QSettings>

namespace sonorix {

void setAsideDamagedSettingsFile(std::unique_ptr<QSettings>& settings)
{
    // The file is read at the first look at its contents, not before.
    settings->childGroups();
    if (settings->status() != QSettings::FormatError)
        return;
    const QString file = settings->fileName();
    settings.reset();
    const QString aside = file + QStringLiteral(".damaged");
    QFile::remove(aside);
    if (!QFile::rename(file, aside))
        QFile::remove(file);
    settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
}

}  // namespace sonorix
