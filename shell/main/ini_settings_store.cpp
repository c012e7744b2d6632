#include "shell/main/ini_settings_store.h"

#include "lookup/error.h"
#include "platform/own_file_read.h"
#include "platform/program_files.h"
#include "platform/user_folders.h"
#include "shell/main/damaged_settings_file.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace sonorix {

QString iniKey(const std::string& section, const std::string& name)
{
    QString key = QString::fromStdString(section);
    key.replace(u'\\', u'/');
    return key + u'/' + QString::fromStdString(name);
}

namespace {

// A settings file is a few hundred bytes; a larger one is not ours.
constexpr std::size_t kLargestSettingsFile = 256 * 1024;

QString userSettingsFile()
{
    const auto base = userBaseFolder(UserFolder::Config);
    if (base.empty())
        return {};
    return QFile::decodeName(
        (base / kMakerFolderName / (std::string(kProductFolderName) + ".ini")).c_str());
}

}  // namespace

IniSettingsStore::IniSettingsStore()
{
    const QString file = userSettingsFile();
    try {
        if (file.isEmpty())
            throw Error("No home folder is known for this user (HOME is unset and the account has"
                        " none): settings are kept for this run only");
        ensurePrivateFolder(std::filesystem::path(QFile::encodeName(file).toStdString()).parent_path());
    } catch (const Error& error) {
        m_problem = error.what();
        return;
    }
    open(file);
}

IniSettingsStore::IniSettingsStore(const QString& filePath)
{
    open(filePath);
}

void IniSettingsStore::open(const QString& filePath)
{
    // A file at the name that is not the user's own is refused; a name that
    // leads nowhere is left to QSettings, whose writes then fail.
    const std::string path = QFile::encodeName(filePath).toStdString();
    struct stat existing {};
    try {
        if (::lstat(path.c_str(), &existing) == 0)
            readOwnFile(path, kLargestSettingsFile, ::geteuid());
    } catch (const Error& error) {
        m_problem = std::string(error.what()) + ": settings are kept for this run only";
        return;
    }
    m_settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    setAsideDamagedSettingsFile(m_settings);
}

IniSettingsStore::~IniSettingsStore() = default;

QString IniSettingsStore::fileName() const
{
    return m_settings ? m_settings->fileName() : QString();
}

bool IniSettingsStore::tryReadText(const std::string& section, const std::string& name,
                                   std::string& value) const
{
    if (!m_settings) {
        const auto found = m_memory.find(iniKey(section, name).toStdString());
        if (found == m_memory.end())
            return false;
        value = found->second;
        return true;
    }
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
    if (!m_settings) {
        m_memory[iniKey(section, name).toStdString()] = value;
        return;
    }
    m_settings->setValue(iniKey(section, name), QString::fromStdString(value));
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw Error("Unable to write the setting " + section + "\\" + name + " to "
                    + m_settings->fileName().toStdString());
}

}  // namespace sonorix
