#pragma once

// The settings store of the Windows build: sections are subkeys of the
// product key under HKEY_CURRENT_USER, values are registry strings (REG_SZ).
// The product key is opened (and created when missing) for the store's whole
// life; a section key is opened and closed again within each read or write.

#ifdef _WIN32

#include "platform/settings_store.h"

#include <string>

struct HKEY__;  // the registry's key handle type (HKEY)

namespace sonorix {

inline constexpr const char* kProductKeyPath = "Software\\Bluefinch\\Sonorix FREE";

class RegistrySettingsStore final : public SettingsStoreBase {
public:
    // Opens `productKeyPath` under HKEY_CURRENT_USER with full access,
    // creating every missing level. Throws sonorix::Error naming the key
    // when that fails.
    explicit RegistrySettingsStore(std::string productKeyPath = kProductKeyPath);
    ~RegistrySettingsStore() override;

    RegistrySettingsStore(const RegistrySettingsStore&) = delete;
    RegistrySettingsStore& operator=(const RegistrySettingsStore&) = delete;

    // A value of another registry type than REG_SZ fails with an error
    // naming the value.
    std::string readText(const std::string& section, const std::string& name,
                         const std::string& defaultValue) const override;
    void writeText(const std::string& section, const std::string& name, const std::string& value) override;

protected:
    bool tryReadText(const std::string& section, const std::string& name, std::string& value) const override;

private:
    std::string keyPathOf(const std::string& section) const;

    std::string m_productKeyPath;
    HKEY__* m_productKey = nullptr;
};

}  // namespace sonorix

#endif  // _WIN32
