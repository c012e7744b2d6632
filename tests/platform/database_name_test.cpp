// The one rule that tells a server's database name from a local file.

#include "platform/database_name.h"

#include <gtest/gtest.h>

namespace sonorix {
namespace {

TEST(DatabaseName, TellsServerNamesFromLocalPaths)
{
    const struct {
        const char* name;
        bool server;
    } cases[] = {
        // Local files.
        {"/srv/dict.fdb", false},
        {"dict.fdb", false},
        {"./odd:name.fdb", false},
        {"../odd:name.fdb", false},
        {"/home/me/odd:name.fdb", false},
        {"C:\\dict.fdb", false},  // a drive letter
        {"x:d.fdb", false},
        {"a/b/c:d.fdb", false},  // a folder path, not host/port
        {"dir\\sub:d.fdb", false},
        {"[::1", false},  // no closing bracket
        {"", false},
        // The forms the engine's remote provider takes.
        {"dbhost:/srv/dict.fdb", true},
        {"host:path", true},
        {"dbhost/3051:/srv/dict.fdb", true},
        {"host/port:path", true},
        {"127.0.0.1:dict", true},
        {"[::1]:/srv/dict.fdb", true},
        {"[v6]:path", true},
        {"[::1]/3051:dict", true},
        {"\\\\host\\path", true},
        {"\\\\host\\share\\d.fdb", true},
        {"inet://dbhost/srv/dict.fdb", true},
        {"inet4://dbhost/dict", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isServerDatabaseName(c.name), c.server) << c.name;
}

}  // namespace
}  // namespace sonorix
