/*
 * Keeps settings as text in a map loaded from an INI file, so that reads are answered from memory
 * and not from the disk. Both constructors end in open(), which fills the map through
 * readValues(), unless the user's own folder cannot be had. A write reads the file again, changes
 * one value, replaces the whole file and then adopts the merged map. An empty m_file is the state
 * the methods share for "memory only", and m_problem then holds the reason.
 */
#include "shell/main/ini_settings_store.h"

#include "lookup/error.h"
#include "platform/own_file_read.h"
#include "platform/program_files.h"
#include "platform/replace_file.h"
#include "platform/user_folders.h"
#include "shell/main/damaged_settings_file.h"
#include "shell/main/ini_text.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace sonorix {

// Reading and writing both build their keys here, so a lookup matches what readValues() stored:
// section "Form State\Main" with name "Top" gives "Form State/Main/Top".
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
    return QFile::decodeName((base / kMakerFolderName / (std::string(kProductFolderName) + ".ini")).c_str());
}

}  // namespace

IniSettingsStore::IniSettingsStore()
{
    const QString file = userSettingsFile();
    try {
        if (file.isEmpty())
            throw Error("No home folder is known for this user (HOME is unset and the account has"
                        " none): settings are kept for this run only");
        // The folder has to be private before open() looks at the file in it. On an Error the
        // constructor returns without calling open(), so m_file stays empty and writes go to
        // memory only.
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
    m_file = filePath;
    try {
        // readValues() takes its path from m_file, so the name is set first and cleared again if
        // reading fails.
        m_values = readValues();
    } catch (const Error& error) {
        m_problem = std::string(error.what()) + ": settings are kept for this run only";
        m_file.clear();
    }
}

// The file's values as QSettings reads them. A file at the name that is not
// the user's own regular file is refused before QSettings opens it; a file
// QSettings cannot read at all is set aside.
std::map<QString, QString> IniSettingsStore::readValues() const
{
    const std::string path = QFile::encodeName(m_file).toStdString();
    struct stat existing {};
    // lstat does not follow a link, so even a dangling link counts as existing and goes on to the
    // check below. With nothing at the name, as on a first run, the store starts empty.
    if (::lstat(path.c_str(), &existing) != 0)
        return {};
    // Nothing is taken from this call: it stands here for its checks, which must come before
    // QSettings opens the file.
    readOwnFile(path, kLargestSettingsFile, ::geteuid());
    auto reader = std::make_unique<QSettings>(m_file, QSettings::IniFormat);
    setAsideDamagedSettingsFile(reader);
    std::map<QString, QString> values;
    for (const QString& key : reader->allKeys()) {
        // A bare a,b in the file becomes the two-item list "a" and "b", and is kept as the single
        // text "a, b".
        const QVariant stored = reader->value(key);
        // A hand-written value with unquoted commas reads back as a list.
        values[key] = stored.metaType().id() == QMetaType::QStringList
                          ? stored.toStringList().join(QStringLiteral(", "))
                          : stored.toString();
    }
    return values;
}

IniSettingsStore::~IniSettingsStore() = default;

QString IniSettingsStore::fileName() const
{
    return m_file;
}

bool IniSettingsStore::tryReadText(const std::string& section, const std::string& name,
                                   std::string& value) const
{
    const auto found = m_values.find(iniKey(section, name));
    if (found == m_values.end())
        return false;
    // `value` is assigned only when the key is found; on false the caller's string is unchanged.
    value = found->second.toStdString();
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
    const QString key = iniKey(section, name);
    if (m_file.isEmpty()) {
        m_values[key] = QString::fromStdString(value);
        return;
    }
    try {
        // What another running copy wrote meanwhile is kept: the file is
        // read again, and only this value changes.
        std::map<QString, QString> values = readValues();
        // An existing entry is overwritten and a new one added; the other entries go back to the
        // file as they were just read.
        values[key] = QString::fromStdString(value);
        const std::filesystem::path path = QFile::encodeName(m_file).toStdString();
        std::error_code ignored;
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path(), ignored);
        replaceFile(path, iniFileText(values).toStdString(), {.sync = true});
        // Reached only once the file has been replaced. Values that another copy wrote become
        // visible to reads from here on.
        m_values = std::move(values);
    } catch (const Error& error) {
        // The caller gets the exception, yet the new value is still kept, so later reads in this
        // run return it.
        m_values[key] = QString::fromStdString(value);
        throw Error("Unable to write the setting " + section + "\\" + name + " to " + m_file.toStdString()
                    + ": " + error.what());
    }
}

}  // namespace sonorix
