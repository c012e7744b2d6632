/*
 * Outside Windows, points XDG_RUNTIME_DIR at a private cache folder unless it already holds an
 * absolute path; an empty or relative value counts as none.
 */
#include "shell/main/runtime_folder.h"

#include "lookup/error.h"
#include "platform/user_folders.h"

#include <cstdlib>

namespace sonorix {

void prepareRuntimeFolder()
{
#ifndef _WIN32
    const char* session = std::getenv("XDG_RUNTIME_DIR");
    if (session != nullptr && session[0] == '/')
        return;
    const auto cache = userBaseFolder(UserFolder::Cache);
    if (cache.empty())
        return;
    const auto folder = cache / "sonorix" / "runtime";
    try {
        // Comes before setenv, so a failure leaves the environment as it was.
        ensurePrivateFolder(folder);
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    } catch (const Error&) {
        // Qt then picks its own.
    }
#endif
}

}  // namespace sonorix
