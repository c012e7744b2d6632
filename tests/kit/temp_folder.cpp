/*
 * Makes a uniquely named folder on construction and deletes the whole tree on destruction.
 */
#include "tests/kit/temp_folder.h"

#include "lookup/error.h"

#include <stdlib.h>

namespace sonorix::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& prefix)
{
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw Error("cannot make a temporary folder " + pattern);
    // mkdtemp has overwritten the six X's in place, so the pattern now holds the real name.
    m_path = pattern;
    // mkdtemp creates the folder for its owner alone (0700).
    fs::permissions(m_path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                | fs::perms::others_read | fs::perms::others_exec);
}

TempFolder::~TempFolder()
{
    // The walk enters a folder only after the loop body has run for it, so the added permission is
    // in time.
    std::error_code ignored;
    // Folders a test left without write permission go too.
    for (const auto& entry : fs::recursive_directory_iterator(m_path, ignored))
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

}  // namespace sonorix::testing
