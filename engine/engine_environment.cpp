#include "engine/engine_environment.h"

#include "engine/engine_folders.h"
#include "engine/engine_root.h"

#include <cstdlib>
#include <exception>
#include <mutex>

namespace sonorix {

namespace {

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The engine reads these when it first starts, which is at the first attach:
// setting them before then is enough.
//   FIREBIRD       our configuration root (server mode SuperClassic)
//   FIREBIRD_LOCK  a lock folder of the user's own, shared by all of the
//                  user's processes; the engine's default /tmp/firebird is
//                  made 0770 by whoever comes first and shuts out the rest
// A value the user has set already is kept. Whatever fails leaves the
// engine's defaults in place: the program still runs, one copy at a time.
void prepareOnce()
{
    const bool keepRoot = isSet("FIREBIRD");
    const bool keepLock = isSet("FIREBIRD_LOCK");
    if (keepRoot && keepLock)
        return;
    const EngineUser user = currentEngineUser();
    const auto folder = engineUserFolder(user);
    if (!folder)
        return;

    if (!keepLock) {
        const auto lockFolder = *folder / "firebird-lock";
        if (ensureOwnedFolder(lockFolder, user.uid))
            ::setenv("FIREBIRD_LOCK", lockFolder.c_str(), 1);
    }
    if (!keepRoot) {
        if (const auto systemRoot = findSystemEngineRoot()) {
            const auto root = *folder / "firebird";
            try {
                populateEngineRoot(root, *systemRoot);
                ::setenv("FIREBIRD", root.c_str(), 1);
            } catch (const std::exception&) {
                // A half-made root would break the engine: leave it unused.
            }
        }
    }
}

}  // namespace

void prepareEngineEnvironment()
{
    static std::once_flag once;
    try {
        std::call_once(once, prepareOnce);
    } catch (const std::exception&) {
        // Never keep the program from starting over this.
    }
}

}  // namespace sonorix
