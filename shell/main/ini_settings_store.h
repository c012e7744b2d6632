#pragma once

// The settings store outside Windows: QSettings in INI format, organisation
// "Bluefinch", application "Sonorix FREE", with the registry layout's
// sections as groups ("Form State\Main" is the group path "Form State/Main")
// and every value written as text.

#include "platform/settings_store.h"

#include <QString>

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
    void writeText(const std::string& section, const std::string& name,
                   const std::string& value) override;

    QString fileName() const;

protected:
    bool tryReadText(const std::string& section, const std::string& name,
                     std::string& value) const override;

private:
    std::unique_ptr<QSettings> m_settings;
};

// The QSettings key of a value: the section with its backslashes as
// slashes, then the value name.
QString iniKey(const std::string& section, const std::string& name);

}  // namespace sonorix
