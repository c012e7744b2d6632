/*
 * Builds the dictionary under a scratch name and moves it into place as the last step, so a failed
 * build leaves an earlier dictionary as it was.
 */
#include "data/dictionary_builder.h"

#include "data/dictionary_rows.h"
#include "data/dictionary_sources.h"
#include "data/dictionary_writer.h"
#include "lookup/error.h"

#include <system_error>

namespace sonorix {

namespace fs = std::filesystem;

fs::path partialDictionaryPath(const fs::path& output)
{
    fs::path partial = output;
    // Appended to the whole name, not put in place of the extension: "a.fdb" gives
    // "a.fdb.partial". Staying in the same folder lets the move be a plain rename.
    partial += ".partial";
    return partial;
}

BuildSummary buildDictionary(const fs::path& sourceFolder, const fs::path& output)
{
    const DictionaryRows rows = makeDictionaryRows(readDictionarySources(sourceFolder));

    const fs::path target = fs::absolute(output);
    const fs::path partial = partialDictionaryPath(target);
    std::error_code ec;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    if (ec)
        throw Error("Cannot create the folder " + target.parent_path().string() + ": " + ec.message());
    // Left over from a build that was killed.
    fs::remove(partial, ec);

    try {
        writeDictionary(partial, rows);
    } catch (...) {
        // The error code keeps a failed removal from throwing, so the exception passed on is the
        // one that stopped the build.
        fs::remove(partial, ec);
        throw;
    }
    fs::rename(partial, target, ec);
    if (ec) {
        fs::remove(partial, ec);
        throw Error("Cannot move the new dictionary to " + target.string() + ": " + ec.message());
    }
    return {rows.rhymes.size(), rows.idioms.size(), rows.derivedWords, rows.guessedWords, rows.unpronounced};
}

}  // namespace sonorix
