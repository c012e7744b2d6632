#pragma once

// The settings store outside Windows: QSettings in INI format, in the file
// "Sonorix FREE.ini" of the maker's folder "Bluefinch" in the user's
// configuration folder (platform/user_folders.h), with the registry layout's
// sections as groups ("Form State\Main" is the group path "Form State/Main")
// and every value written as text.
//
// The file is used only when it is the user's own regular file of a sane
// size (a link, a pipe, a device or another user's file is refused before
// QSettings opens it), and, for the user's own file, only in a private
// folder (made 0700, the user's, closed to others), so nobody else can put
// anything at its name later. QSettings only reads it; every write goes
// through the program's file writer (platform/replace_file.h), the file
// read again first so values another running copy wrote stay (ini_text.h
// gives the text). A refused file is left alone: the store then keeps
// values in memory for the run and says why (problem()).

#include "platform/settings_store.h"

#include <QString>

#include <map>
#include <memory>

class QSettings;

namespace sonorix {

class IniSettingsStore : public SettingsStoreBase {
public:
    // The user's own settings file.
    IniSettingsStore();
    // A settings file at `filePath` (tests use a temporary one).
    explicit IniSettingsStore(const QString& filePath);
    ~IniSettingsStore() override;

    std::string readText(const std::string& section, const std::string& name,
                         const std::string& defaultValue) const override;
    void writeText(const std::string& section, const std::string& name, const std::string& value) override;

    QString fileName() const;

protected:
    bool tryReadText(const std::string& section, const std::string& name, std::string& value) const override;

private:
    void open(const QString& filePath);
    std::map<QString, QString> readValues() const;

    QString m_file;  // empty while the file is refused: values live in memory
    std::map<QString, QString> m_values;
};

// The QSettings key of a value: the section with its backslashes as
// slashes, then the value name.
QString iniKey(const std::string& section, const std::string& name);

}  // namespace sonorix
