// The registry settings store against the real registry of the Windows
// side (Wine's when run here). Every test works under a scratch key of its
// own below HKEY_CURRENT_USER and removes it afterwards.

#include "platform/registry_settings_store.h"

#include "lookup/error.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sonorix {
namespace {

// A value exactly as the registry holds it, any terminating zero included, so the tests can check
// the store's writes without relying on its own reads.
struct RawValue {
    DWORD type = REG_NONE;
    std::string bytes;
};

// Opens with read access and never creates, so asking leaves the registry unchanged. Any failure
// to open counts as "not there".
bool keyExists(const std::string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Gives nothing both when the key cannot be opened and when the value cannot be read, which
// includes a value longer than the 1024-byte buffer.
std::optional<RawValue> rawValue(const std::string& keyPath, const std::string& name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    RawValue value;
    char buffer[1024];
    DWORD size = sizeof buffer;
    const LONG status = RegQueryValueExA(key, name.c_str(), nullptr, &value.type,
                                         reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    // After the query `size` is the number of bytes stored. Assigning by length keeps zeros that a
    // plain C string copy would drop: a stored "0" with its terminator gives two bytes.
    value.bytes.assign(buffer, size);
    return value;
}

// Returns void because the ASSERT macros need it. A failed one leaves only this helper, and the
// calling test runs on with the failure recorded.
void setRawValue(const std::string& keyPath, const std::string& name, DWORD type, const std::string& bytes)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Exactly the given bytes are stored. A text gets a terminating zero only if the caller put
    // one in `bytes`.
    const LONG status = RegSetValueExA(key, name.c_str(), 0, type,
                                       reinterpret_cast<const BYTE*>(bytes.data()),
                                       static_cast<DWORD>(bytes.size()));
    // Closed before the status is asserted, since a failing ASSERT returns at once and would leave
    // the key open.
    RegCloseKey(key);
    ASSERT_EQ(status, ERROR_SUCCESS);
}

// The volatile option counts only when the key is created here; a key that already exists is
// merely opened and keeps its kind.
void createVolatileKey(const std::string& keyPath)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

class RegistrySettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps parallel runs apart and the counter keeps the tests of one run
        // apart: process 1234 uses Run1234-1, then Run1234-2. Nothing is created in the registry
        // yet.
        static int counter = 0;
        m_scratchRoot = "Software\\SonorixTests\\Run" + std::to_string(GetCurrentProcessId()) + "-"
                        + std::to_string(++counter);
        m_productPath = m_scratchRoot + "\\Bluefinch\\Sonorix FREE";
    }

    void TearDown() override
    {
        // The store goes first, so it never outlives the keys it works on. The delete's result is
        // ignored because a test may have created nothing.
        m_store.reset();
        RegDeleteTreeA(HKEY_CURRENT_USER, m_scratchRoot.c_str());
    }

    // Built on first use, because constructing the store already creates the product key and some
    // tests must look at or prepare the registry before that. After a reset the next call builds a
    // new store; if the constructor throws, `m_store` stays empty.
    RegistrySettingsStore& store()
    {
        if (!m_store)
            m_store = std::make_unique<RegistrySettingsStore>(m_productPath);
        return *m_store;
    }

    std::string path(const std::string& section) const { return m_productPath + "\\" + section; }

    std::string m_scratchRoot;
    std::string m_productPath;
    std::unique_ptr<RegistrySettingsStore> m_store;
};

TEST_F(RegistrySettingsStoreTest, CreatingTheStoreCreatesEveryLevelOfTheProductKey)
{
    // Without this check a key left over from elsewhere would let the test pass.
    ASSERT_FALSE(keyExists(m_scratchRoot));
    store();
    EXPECT_TRUE(keyExists(m_productPath));
}

TEST_F(RegistrySettingsStoreTest, MissingSectionOrValueGivesTheDefaultAndCreatesNothing)
{
    EXPECT_EQ(store().readText("Settings", "DatabaseName", "C:\\Bd\\SonorixFREE.fdb"),
              "C:\\Bd\\SonorixFREE.fdb");
    EXPECT_TRUE(store().readFlag("Settings", "HighlightCommonWords", true));
    EXPECT_EQ(store().readInteger("Form State\\Main", "Top", -9999), -9999);
    EXPECT_FALSE(keyExists(path("Settings")));
    EXPECT_FALSE(keyExists(path("Form State")));

    // Now the section exists but the value asked for does not, the second way to reach the
    // default.
    setRawValue(path("Settings"), "Other", REG_SZ, std::string("1\0", 2));
    EXPECT_EQ(store().readText("Settings", "DatabaseName", "default"), "default");
    EXPECT_FALSE(store().readFlag("Settings", "HighlightCommonWords", false));
}

// Stored texts as another program (or an older run) may have left them.
TEST_F(RegistrySettingsStoreTest, StoredTextsReadAsFlagsAndIntegers)
{
    struct Case {
        const char* text;
        bool flagDefault;
        bool flag;
        std::int32_t integer;  // read with the default -9999
    };
    // Where the text is a number, the flag default is the opposite of the expected flag, so
    // returning the default cannot pass. Otherwise the default is expected: "12x" is not read as
    // 12, and "2147483648", one above the largest 32-bit integer, gives -9999. For "-9999" only
    // the flag shows that the text was really read.
    const Case cases[] = {
        {"1", false, true, 1},
        {"2", false, true, 2},
        {"-1", false, true, -1},
        {"0", true, false, 0},
        {"", true, true, -9999},
        {"", false, false, -9999},
        {"x", true, true, -9999},
        {"12x", false, false, -9999},
        {"-9999", false, true, -9999},
        {"-40", false, true, -40},
        {"2147483647", false, true, 2147483647},
        {"-2147483648", false, true, INT32_MIN},
        {"2147483648", false, false, -9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("stored text \"") + c.text + "\"");
        // Each round overwrites the same value while the store object stays the same, so a read
        // must reflect what the registry holds now.
        setRawValue(path("Form State\\Main"), "Value", REG_SZ, std::string(c.text) + std::string(1, '\0'));
        EXPECT_EQ(store().readFlag("Form State\\Main", "Value", c.flagDefault), c.flag);
        EXPECT_EQ(store().readInteger("Form State\\Main", "Value", -9999), c.integer);
        EXPECT_EQ(store().readText("Form State\\Main", "Value", "default"), c.text);
    }
}

TEST_F(RegistrySettingsStoreTest, TextIsReadWithOrWithoutItsTerminatingZero)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The lengths are explicit because a string built from a bare literal ends at its first zero.
    // The path has 11 characters, so 12 bytes include the terminator and 11 do not.
    const Case cases[] = {
        {std::string("", 0), ""},
        {std::string("\0", 1), ""},
        {std::string("C:\\Bd\\x.fdb\0", 12), "C:\\Bd\\x.fdb"},
        {std::string("C:\\Bd\\x.fdb", 11), "C:\\Bd\\x.fdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.bytes.size()) + " bytes");
        setRawValue(path("Settings"), "DatabaseName", REG_SZ, c.bytes);
        EXPECT_EQ(store().readText("Settings", "DatabaseName", "default"), c.text);
    }
}

TEST_F(RegistrySettingsStoreTest, ValueOfAnotherTypeFailsTheReadNamingIt)
{
    // Unlike a missing value, one of another type must not fall back to the default. Even
    // REG_EXPAND_SZ, itself a text type, is refused.
    for (const DWORD type : {REG_DWORD, REG_BINARY, REG_EXPAND_SZ, REG_MULTI_SZ}) {
        SCOPED_TRACE("registry type " + std::to_string(type));
        setRawValue(path("Form State\\Main"), "Top", type, std::string("\x10\0\0\0", 4));
        // Caught by hand because the message is checked too; ADD_FAILURE is reached only if
        // nothing was thrown.
        try {
            store().readInteger("Form State\\Main", "Top", -9999);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find("'Top'"), std::string::npos) << error.what();
        }
        EXPECT_THROW(store().readText("Form State\\Main", "Top", ""), Error);
        EXPECT_THROW(store().readFlag("Form State\\Main", "Top", false), Error);
    }
}

TEST_F(RegistrySettingsStoreTest, WritesAreTextsWithTheirTerminatingZero)
{
    store().writeFlag("Settings", "HighlightCommonWords", false);
    store().writeText("Settings", "DatabaseName", "C:\\Program Files\\Sonorix\\Bd\\SonorixFREE.fdb");
    store().writeText("Settings", "Empty", "");
    store().writeInteger("Form State\\Main", "Left", -1280);
    store().writeInteger("Form State\\Main", "Top", INT32_MIN);
    store().writeFlag("Form State\\Main", "Form Maximized", true);

    struct Case {
        const char* section;
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"Settings", "HighlightCommonWords", "0"},
        {"Settings", "DatabaseName", "C:\\Program Files\\Sonorix\\Bd\\SonorixFREE.fdb"},
        {"Settings", "Empty", ""},
        {"Form State\\Main", "Left", "-1280"},
        {"Form State\\Main", "Top", "-2147483648"},
        {"Form State\\Main", "Form Maximized", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto raw = rawValue(path(c.section), c.name);
        // Must be an ASSERT, as the next lines dereference `raw`.
        ASSERT_TRUE(raw.has_value());
        EXPECT_EQ(raw->type, static_cast<DWORD>(REG_SZ));
        // The terminator is part of the stored size: "-1280" takes six bytes.
        EXPECT_EQ(raw->bytes, c.text + std::string(1, '\0'));
    }
    // And back through the store: negative numbers keep their sign, an
    // existing empty text is not the default.
    EXPECT_EQ(store().readInteger("Form State\\Main", "Left", -9999), -1280);
    EXPECT_EQ(store().readInteger("Form State\\Main", "Top", -9999), INT32_MIN);
    EXPECT_EQ(store().readText("Settings", "Empty", "default"), "");
    EXPECT_FALSE(store().readFlag("Settings", "HighlightCommonWords", true));
}

TEST_F(RegistrySettingsStoreTest, WriteCreatesNestedSectionsLevelByLevel)
{
    store().writeInteger("Form State\\Main", "Width", 640);
    EXPECT_TRUE(keyExists(path("Form State")));
    // The value may appear only in the innermost key, not in the levels created on the way.
    EXPECT_FALSE(rawValue(path("Form State"), "Width").has_value());
    EXPECT_FALSE(rawValue(m_productPath, "Width").has_value());
    ASSERT_TRUE(rawValue(path("Form State\\Main"), "Width").has_value());
    EXPECT_EQ(store().readInteger("Form State\\Main", "Width", -9999), 640);

    // A second store over the same key sees what the first one wrote.
    m_store.reset();
    EXPECT_EQ(store().readInteger("Form State\\Main", "Width", -9999), 640);
}

// A volatile key cannot hold a lasting one: that makes a key we cannot
// create, without touching any rights.
TEST_F(RegistrySettingsStoreTest, SectionThatCannotBeCreatedFailsTheWriteNamingTheKey)
{
    // The lasting product key has to exist before the volatile key is put below it, so that the
    // write is what fails and not the store's creation.
    store();
    createVolatileKey(path("Volatile"));
    try {
        store().writeText("Volatile\\Main", "Top", "10");
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        // The closing quote pins the end of the path: the message must name the full key, not just
        // the level that blocked it.
        EXPECT_NE(std::string(error.what()).find(m_productPath + "\\Volatile\\Main'"), std::string::npos)
            << error.what();
    }
}

// The registry takes value names of at most 16383 characters.
TEST_F(RegistrySettingsStoreTest, ValueThatCannotBeSetFailsTheWriteNamingIt)
{
    // One character over the limit. The section itself can be created, so the failure comes from
    // setting the value.
    const std::string name(16384, 'v');
    try {
        store().writeText("Settings", name, "1");
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("'" + name + "'"), std::string::npos);
        EXPECT_NE(message.find(m_productPath + "\\Settings'"), std::string::npos);
    }
}

TEST_F(RegistrySettingsStoreTest, ProductKeyThatCannotBeCreatedFailsTheStoreNamingTheKey)
{
    // Must come before the first store() call, whose constructor then fails to create the lasting
    // product key below this one.
    createVolatileKey(m_scratchRoot);
    try {
        store();
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find(m_productPath), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace sonorix
