/*
 * Keeps settings as text values in the Windows registry. The constructor opens the product key,
 * which serves as parent for the section keys that each read or write opens and closes, and the
 * destructor releases it. A section that cannot be opened or a value that does not exist reads as
 * absent and gives the default; other failures throw an error naming the full key path.
 */
#ifdef _WIN32

#include "platform/registry_settings_store.h"

#include "lookup/error.h"

#include <windows.h>

#include <limits>
#include <type_traits>
#include <utility>

// The header does without windows.h by declaring the type itself. If the system's HKEY were
// another type, m_productKey could not be passed to the registry calls.
static_assert(std::is_same_v<HKEY, HKEY__*>, "the header's forward declaration must name HKEY");

namespace sonorix {

namespace {

// Closes a section key when the read or write that opened it ends.
class KeyCloser {
public:
    // Takes over an open key and closes it unconditionally, so it is created only after the open
    // has succeeded.
    explicit KeyCloser(HKEY key) : m_key(key) {}
    ~KeyCloser() { RegCloseKey(m_key); }
    // A copy would close the same key twice.
    KeyCloser(const KeyCloser&) = delete;
    KeyCloser& operator=(const KeyCloser&) = delete;

private:
    HKEY m_key;
};

// The system's text for a registry status code, without a final full stop
// (the error box adds one).
std::string systemMessage(LONG status)
{
    char buffer[512] = {};
    // With inserts ignored, placeholders such as %1 stay in the text, since no arguments are
    // supplied for them. A failure gives length 0 and so the numeric text below.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        static_cast<DWORD>(status), 0, buffer, sizeof buffer, nullptr);
    std::string text(buffer, length);
    // "Access is denied.\r\n" becomes "Access is denied". The cast keeps bytes above 127, negative
    // where char is signed, from counting as blanks.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
        text.pop_back();
    if (text.empty())
        text = "system error " + std::to_string(status);
    return text;
}

}  // namespace

RegistrySettingsStore::RegistrySettingsStore(std::string productKeyPath)
    : m_productKeyPath(std::move(productKeyPath))
{
    HKEY key = nullptr;
    const LONG status = RegCreateKeyExA(HKEY_CURRENT_USER, m_productKeyPath.c_str(), 0, nullptr,
                                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        throw Error("Cannot open the registry key '" + keyPathOf({}) + "': " + systemMessage(status));
    // Stored only after success: when the constructor throws, the destructor does not run, and
    // there is no key to close.
    m_productKey = key;
}

RegistrySettingsStore::~RegistrySettingsStore()
{
    RegCloseKey(m_productKey);
}

std::string RegistrySettingsStore::keyPathOf(const std::string& section) const
{
    std::string path = "HKEY_CURRENT_USER\\" + m_productKeyPath;
    if (!section.empty())
        path += "\\" + section;
    return path;
}

std::string RegistrySettingsStore::readText(const std::string& section, const std::string& name,
                                            const std::string& defaultValue) const
{
    std::string value;
    return tryReadText(section, name, value) ? value : defaultValue;
}

bool RegistrySettingsStore::tryReadText(const std::string& section, const std::string& name,
                                        std::string& value) const
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(m_productKey, section.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    const KeyCloser closer(key);

    DWORD type = REG_NONE;
    DWORD size = 0;
    // Without a buffer the call reports only the type and the size in bytes.
    LONG status = RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size);
    std::string data;
    // The value may grow between asking for its size and reading it.
    while (status == ERROR_SUCCESS && type == REG_SZ) {
        // If the value grew from 5 to 9 bytes in between, the call fails with ERROR_MORE_DATA and
        // sets size to 9, and the next pass reads with that size.
        data.resize(size);
        status = RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                                  &size);
        if (status != ERROR_MORE_DATA)
            break;
        status = ERROR_SUCCESS;
    }
    if (status == ERROR_FILE_NOT_FOUND)
        return false;
    if (status != ERROR_SUCCESS)
        throw Error("Cannot read the registry value '" + name + "' in '" + keyPathOf(section)
                    + "': " + systemMessage(status));
    // A value of another type skips the loop with a good status and is caught here.
    if (type != REG_SZ)
        throw Error("The registry value '" + name + "' in '" + keyPathOf(section) + "' is not a text value");

    // Stored with its terminating zero as a rule, but not necessarily.
    data.resize(size);
    // The size counts the terminating zero: "abc" arrives as 4 bytes and is cut to 3. Anything
    // after an embedded zero is dropped.
    if (const auto end = data.find('\0'); end != std::string::npos)
        data.resize(end);
    value = std::move(data);
    return true;
}

void RegistrySettingsStore::writeText(const std::string& section, const std::string& name,
                                      const std::string& value)
{
    HKEY key = nullptr;
    LONG status = RegCreateKeyExA(m_productKey, section.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        throw Error("Cannot create the registry key '" + keyPathOf(section) + "': " + systemMessage(status));
    const KeyCloser closer(key);

    // One byte is added for the terminating zero below, so a length equal to the DWORD maximum
    // would wrap to 0.
    if (value.size() >= std::numeric_limits<DWORD>::max())
        throw Error("The registry value '" + name + "' in '" + keyPathOf(section) + "' is too long");
    status = RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>(value.size() + 1));
    if (status != ERROR_SUCCESS)
        throw Error("Cannot write the registry value '" + name + "' in '" + keyPathOf(section)
                    + "': " + systemMessage(status));
}

}  // namespace sonorix

#endif  // _WIN32
