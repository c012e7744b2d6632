/*
 * Sets up a private program folder, dictionary and home in a temporary folder for each test, and
 * computes the results a search should give. The constructor lays out the files, probe() builds a
 * window command line on those paths, and run() adds an environment and an output file and waits
 * for the end. Expected pages and counts come from searching a separate copy of the built
 * dictionary, so what a test does to its own copy cannot change them.
 */
#include "tests/reliability/program_copy.h"

#include "tests/kit/dictionary_search.h"
#include "tests/kit/files.h"
#include "tests/kit/normal_user.h"

#include <map>

namespace sonorix::testing {

namespace fs = std::filesystem;

ProgramCopy::ProgramCopy()
    : folder(temp.path() / "program"),
      dictionary(folder / "Bd" / "SonorixFREE.fdb"),
      home(temp.path() / "home"),
      settings(home / "settings.ini"),
      data(home / "data")
{
    // Open to the normal user of the tests, whatever the umask.
    fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                     | fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(folder / "Bd");
    fs::create_directories(home);
    const fs::path built = SONORIX_PROGRAM_DIR;
    fs::copy_file(built / "SonorixFREE.css", folder / "SonorixFREE.css");
    fs::copy_file(built / "noresult.html", folder / "noresult.html");
    fs::copy_file(builtDictionary(), dictionary);
    const auto folders = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                         | fs::perms::others_read | fs::perms::others_exec;
    const auto files = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                       | fs::perms::others_read;
    // Set last and explicitly: new folders are subject to the umask, and copied files take the
    // mode of their source.
    for (const fs::path& path : {folder, folder / "Bd", home})
        fs::permissions(path, folders);
    for (const fs::path& path : {folder / "SonorixFREE.css", folder / "noresult.html", dictionary})
        fs::permissions(path, files);
}

std::vector<std::string> ProgramCopy::probe(const std::vector<std::string>& actions) const
{
    // The options come first and the actions follow in the order given; folder and data are passed
    // with a closing slash.
    std::vector<std::string> command = {SONORIX_WINDOW_PROBE, "--folder", folder.string() + "/", "--settings",
                                        settings.string(),    "--data",   data.string() + "/"};
    command.insert(command.end(), actions.begin(), actions.end());
    return command;
}

fs::path ProgramCopy::output(const std::string& name) const
{
    return temp.path() / (name + ".out");
}

ChildResult ProgramCopy::run(const std::string& name, const std::vector<std::string>& actions,
                             const NormalUser* user, std::chrono::milliseconds limit) const
{
    // Without a user, HOME and XDG_DATA_HOME point into this copy; with one, that user's own
    // environment is used instead.
    ChildLaunch launch{
        .command = probe(actions),
        .environment = freshProgramEnvironment(
            user ? user->environment()
                 : ChildEnvironment{{"HOME", home.string()}, {"XDG_DATA_HOME", (home / "share").string()}}),
        .outputFile = output(name)};
    return runChild(user ? user->as(std::move(launch)) : std::move(launch), limit);
}

namespace {

struct Reference {
    std::string page;
    int count = 0;
};

const Reference& reference(const std::string& word)
{
    // Each word is searched once per test process. Map entries stay put when others are added, so
    // the returned references remain valid. Nothing locks the map, so call from one thread at a
    // time.
    static std::map<std::string, Reference> pages;
    static TempFolder folder;
    if (const auto found = pages.find(word); found != pages.end())
        return found->second;
    const std::string copy = folder.file("reference.fdb");
    if (!fs::exists(copy))
        fs::copy_file(builtDictionary(), copy);
    // The word becomes part of a file name, "time" giving time.html, so it must not contain a
    // slash.
    const PageResult result = searchDictionary(copy, word, folder.file(word + ".html"));
    return pages.emplace(word, Reference{result.page, result.rowCount}).first->second;
}

}  // namespace

const std::string& referencePage(const std::string& word)
{
    return reference(word).page;
}

int referenceCount(const std::string& word)
{
    return reference(word).count;
}

std::string statusLine(const std::string& word, int count)
{
    // Only a count of 1 is singular: "time" with 0 ends in "|0 words found.", with 1 in "|1 word
    // found."
    return "Rhyme search for \"" + word + "\"|" + std::to_string(count)
           + (count == 1 ? " word found." : " words found.");
}

}  // namespace sonorix::testing
