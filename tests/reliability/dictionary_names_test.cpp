// Names of dictionaries that are not dictionary files: a pipe (the engine's
// open would wait for a writer for good, deaf to SIGTERM), a link that
// leads back to itself (the client library overflows its stack) and a
// folder; each is refused at once with a message that says what it is, by
// the companion and by the window (picked in the open dialog). And a
// read-only dictionary is searched through the user's copy for root too,
// who passes every access check but whose write the engine still refuses.

#include "tests/kit/dictionary_search.h"
#include "tests/kit/files.h"
#include "tests/kit/normal_user.h"
#include "tests/reliability/program_copy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

using namespace sonorix::testing;
namespace fs = std::filesystem;

namespace {

const std::string kCompanion = std::string(SONORIX_PROGRAM_DIR) + "/sonorix-rhyme";

}  // namespace

TEST(DictionaryNames, PipesLinkLoopsAndFoldersAreRefusedAtOnce)
{
    struct Case {
        const char* name;
        void (*make)(const fs::path&);
        std::string what;
    };
    const Case cases[] = {
        {"pipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "it is a pipe (FIFO), not a database file"},
        {"link loop",
         [](const fs::path& path) {
             fs::create_symlink(path.filename().string() + ".other", path);
             fs::create_symlink(path.filename(), path.string() + ".other");
         },
         "its symbolic links lead round in a loop"},
        {"folder", [](const fs::path& path) { fs::create_directory(path); },
         "it is a folder, not a database file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramCopy program;
        const fs::path name = program.folder / "Picked.fdb";
        c.make(name);

        const ChildResult rhyme = runProgram({kCompanion, "--db", name.string(), "time"},
                                             program.output("rhyme"), {{"HOME", program.home.string()}},
                                             nullptr, std::chrono::seconds(20));
        EXPECT_FALSE(rhyme.timedOut) << "the companion hung";
        EXPECT_EQ(rhyme.exitCode, 2) << rhyme.text();
        EXPECT_EQ(rhyme.text(),
                  "sonorix-rhyme: Cannot open the database \"" + name.string() + "\": " + c.what + "\n");

        // No dictionary where the window looks first: it asks, and is given
        // the name.
        fs::remove(program.dictionary);
        const ChildResult window = runProgram(
            [&] {
                auto command = program.probe({"show"});
                command.insert(command.begin() + 1, {"--open", name.string()});
                return command;
            }(),
            program.output("window"), {{"HOME", program.home.string()}}, nullptr, std::chrono::seconds(40));
        EXPECT_FALSE(window.timedOut) << "the window hung";
        EXPECT_EQ(window.exitCode, 0) << window.text();
        EXPECT_EQ(window.first("event: message: "), "Error: Unable to open file " + name.string());
        EXPECT_EQ(window.first("visible: "), "0");
    }
}

TEST(DictionaryNames, ReadOnlyDictionaryIsCopiedForRootToo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root passes every access check";
    ProgramCopy program;
    ASSERT_EQ(::chmod(program.dictionary.c_str(), 0444), 0);
    const std::string original = readFile(program.dictionary);
    const ChildResult rhyme = runProgram({kCompanion, "--db", program.dictionary.string(), "time"},
                                         program.output("rhyme"),
                                         {{"HOME", program.home.string()}, {"XDG_DATA_HOME", ""}});
    EXPECT_EQ(rhyme.exitCode, 0) << rhyme.text();
    EXPECT_EQ(rhyme.lines().at(0),
              "Rhymes for \"time\": " + std::to_string(referenceCount("time")) + " words found.");
    EXPECT_TRUE(readFile(program.dictionary) == original) << "the read-only original was changed";
    EXPECT_FALSE(fs::is_empty(program.home / ".local" / "share" / "Bluefinch" / "Sonorix FREE" / "Bd"));
}
