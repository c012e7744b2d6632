#include "shell/main/ini_settings_store.h"

#include "shell/main/damaged_settings_file.h"
#include "lookup/error.h"

#include <QSettings>
#include <QStringList>

namespace sonorix {

QString iniKey(const std::string& section, const std::string& name)
{
    QString key = QString::fromStdString(section);
    key.replace(u'\\', u'/');
    return key + u'/' + QString::fromStdString(name);
}

IniSettingsStore::IniSettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Bluefinch"),
                                             QStringLiteral("Sonorix FREE")))
{
    setAsideDamagedSettingsFile(m_settings);
}

IniSettingsStore::IniSettingsStore(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
    setAsideDamagedSettingsFile(m_settings);
}

IniSettingsStore::~IniSettingsStore() = default;

QString IniSettingsStore::fileName() const
{
    return m_settings->fileName();
}

bool IniSettingsStore::tryReadText(const std::string& section, const std::string& name,
                                   std::string& value) const
{
    const QString key = iniKey(section, name);
    if (!m_settings->contains(key))
        return false;
    const QVariant stored = m_settings->value(key);
    // A hand-written value with unquoted commas reads back as a list.
    if (stored.metaType().id() == QMetaType::QStringList)
        value = stored.toStringList().join(QStringLiteral(", ")).toStdString();
    else
        value = stored.toString().toStdString();
    return true;
}

std::string IniSettingsStore::readText(const std::string& section, const std::string& name,
                                       const std::string& defaultValue) const
{
    std::string value;
    return tryReadText(section, name, value) ? value : defaultValue;
}

void IniSettingsStore::writeText(const std::string& section, const std::string& name,
                                 const std::string& value)
{
    m_settings->setValue(iniKey(section, name), QString::fromStdString(value));
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw Error("Unable to write the setting " + section + "\\" + name + " to "
                    + m_settings->fileName().toStdString());
}

}  // namespace sonorix
