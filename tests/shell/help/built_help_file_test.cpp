// The help file the build puts in the program folder, read back with
// chmlib: every topic that the contents, the index and the pages name is
// in it, and the index has "What's New" and every command.

#include "lookup/error.h"
#include "platform/html_help.h"
#include "shell/help/chm_file.h"
#include "shell/help/help_book.h"
#include "shell/help/sitemap.h"
#include "tests/kit/files.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace sonorix {
namespace {

const std::string kHelpFile = SONORIX_TEST_HELP_FILE;

// A missing sitemap is reported but does not stop the caller, which then loops over an empty list.
// Callers that must not pass on an empty list count what they have seen.
std::vector<SitemapEntry> sitemapOf(const ChmFile& file, const std::string& path)
{
    const auto text = file.read(path);
    EXPECT_TRUE(text) << path << " is not in " << file.path();
    return text ? parseSitemap(*text) : std::vector<SitemapEntry>{};
}

std::string folderOf(const std::string& objectPath)
{
    // The slash is kept: "/a/b.htm" gives "/a/". Without a slash, rfind() returns npos, adding 1
    // wraps it to 0, and the result is empty.
    return objectPath.substr(0, objectPath.rfind('/') + 1);
}

bool isInternalTarget(const std::string& target)
{
    // A scheme is a letter followed by more allowed characters up to a colon, so "mailto:x" is
    // external while "history.htm" and "#part" are internal. An empty target is neither followed
    // nor reported.
    static const std::regex scheme("^[A-Za-z][A-Za-z0-9+.-]*:");
    return !target.empty() && !std::regex_search(target, scheme);
}

// The ids and anchor names a page defines.
std::set<std::string> anchorsOf(const std::string& page)
{
    std::set<std::string> anchors;
    // Finds double-quoted values in either letter case. The word boundary keeps "grid=" from being
    // taken for "id=".
    static const std::regex anchor(R"re(\b(?:id|name)\s*=\s*"([^"]*)")re", std::regex::icase);
    for (auto it = std::sregex_iterator(page.begin(), page.end(), anchor); it != std::sregex_iterator(); ++it)
        anchors.insert((*it)[1]);
    return anchors;
}

// A target "page.htm#part": the page must be in the file and define "part".
void expectTargetResolves(const ChmFile& file, const std::string& from, const std::string& target)
{
    const std::string page = target.substr(0, target.find('#'));
    // From "/welcome.htm", the target "history.htm#back" leads to "/history.htm". A bare "#back"
    // has no page part and stays on the page it came from.
    const std::string path = page.empty() ? from : normalizeObjectPath(folderOf(from) + page);
    const auto text = file.read(path);
    // Ends just this function, so the caller goes on to its remaining links. It also guards the
    // use of the text below.
    ASSERT_TRUE(text) << from << " links to " << target << ", which is not in the help file";
    if (const auto hash = target.find('#'); hash != std::string::npos) {
        const std::string fragment = target.substr(hash + 1);
        EXPECT_TRUE(anchorsOf(*text).count(fragment))
            << from << " links to " << target << ", whose page has no " << fragment;
    }
}

TEST(BuiltHelpFile, LiesBesideTheProgramUnderItsName)
{
    EXPECT_EQ(std::filesystem::path(kHelpFile).filename(), "sonorix.chm");
    EXPECT_TRUE(std::filesystem::is_regular_file(kHelpFile)) << kHelpFile;
}

TEST(BuiltHelpFile, NamesItsContentsIndexAndDefaultTopic)
{
    const ChmFile file(kHelpFile);
    const ChmProject project = file.project();
    EXPECT_EQ(project.contentsFile, "/contents.hhc");
    EXPECT_EQ(project.indexFile, "/index.hhk");
    EXPECT_EQ(project.defaultTopic, "/welcome.htm");
    EXPECT_TRUE(file.contains(project.defaultTopic));
}

TEST(BuiltHelpFile, HoldsEveryTopicTheContentsAndIndexName)
{
    const ChmFile file(kHelpFile);
    std::size_t targets = 0;
    for (const char* sitemap : {"/contents.hhc", "/index.hhk"}) {
        // Held in a variable because flattenSitemap() returns pointers to entries, which must live
        // as long as the loop.
        const auto entries = sitemapOf(file, sitemap);
        for (const SitemapEntry* entry : flattenSitemap(entries)) {
            EXPECT_FALSE(entry->name.empty()) << "an entry without a name in " << sitemap;
            for (const std::string& local : entry->locals) {
                // Entries have no page of their own, so their targets are resolved from the root
                // of the help file.
                expectTargetResolves(file, "/", local);
                ++targets;
            }
        }
    }
    // Without this count, two empty sitemaps would pass, as the loops above would have checked
    // nothing.
    EXPECT_GT(targets, 20u);
}

TEST(BuiltHelpFile, EveryLinkOfEveryPageResolvesAndEveryPageIsInTheContents)
{
    const ChmFile file(kHelpFile);
    std::set<std::string> inContents;
    const auto contents = sitemapOf(file, "/contents.hhc");
    for (const SitemapEntry* entry : flattenSitemap(contents))
        for (const std::string& local : entry->locals)
            inContents.insert(normalizeObjectPath(local));

    // Takes in src as well as href, so images and scripts must be in the file just as linked pages
    // must.
    static const std::regex link(R"re(\b(?:href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
    static const std::regex frame(R"re(<iframe[^>]*\bsrc\s*=\s*"([^"]*)")re", std::regex::icase);
    std::set<std::string> pages;
    std::set<std::string> embedded;  // shown inside a topic, not a topic of their own
    for (const std::string& path : file.filePaths()) {
        // The length is tested first because size() - 4 would wrap around for a shorter path.
        // Names ending in ".html" are not taken: their last four characters are "html".
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".htm") != 0)
            continue;
        pages.insert(path);
        const std::string page = *file.read(path);
        for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator();
             ++it) {
            const std::string target = (*it)[1];
            if (isInternalTarget(target))
                expectTargetResolves(file, path, target);
        }
        for (auto it = std::sregex_iterator(page.begin(), page.end(), frame); it != std::sregex_iterator();
             ++it)
            embedded.insert(normalizeObjectPath(folderOf(path) + std::string((*it)[1])));
    }
    // The contents are checked after all pages have been read, because a page may be embedded by
    // one that comes later in the list.
    EXPECT_GE(pages.size(), 10u);
    for (const std::string& path : pages)
        EXPECT_TRUE(inContents.count(path) || embedded.count(path)) << path << " is not in the contents";
}

TEST(BuiltHelpFile, IndexHasWhatsNewAndAKeywordForEveryCommand)
{
    const ChmFile file(kHelpFile);
    // If a keyword occurs twice, the later entry replaces the earlier one.
    std::map<std::string, std::string> keywords;
    const auto index = sitemapOf(file, "/index.hhk");
    for (const SitemapEntry* entry : flattenSitemap(index))
        keywords[entry->name] = entry->firstLocal();

    // Must come before the lookup below, since operator[] would add a missing keyword with an
    // empty target.
    ASSERT_TRUE(keywords.count(kHelpIndexKeyword));
    EXPECT_EQ(normalizeObjectPath(keywords[kHelpIndexKeyword]), "/whats_new.htm");

    // Names are matched exactly, letter case included. A new command is checked only once it is
    // added here.
    const char* commands[] = {"Search",   "Save",  "Save As",       "Exit",         "Highlight Common Words",
                              "Contents", "Index", "About Sonorix", "First",        "Back",
                              "Forward",  "Last",  "Clear",         "sonorix-rhyme"};
    for (const char* command : commands)
        EXPECT_TRUE(keywords.count(command)) << "no index keyword for " << command;
}

class DamagedHelpFile : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes)
    {
        const auto path = m_folder / name;
        testing::writeFile(path, bytes);
        return path.string();
    }

    sonorix::testing::TempFolder m_temp{"sonorix-damaged-help"};
    // Initialised from m_temp, so it must stay declared after it.
    std::filesystem::path m_folder = m_temp.path();
};

TEST_F(DamagedHelpFile, GivesAnErrorNamingTheFile)
{
    const std::string whole = testing::readFile(kHelpFile);
    // Makes sure the cuts below are real ones: a third of the file is then at least 1365 bytes,
    // well beyond the 120 of the header case.
    ASSERT_GT(whole.size(), 4096u);

    // The damaged files are written while this table is being built, so they exist before the
    // first case runs. The missing file is just a name.
    const std::pair<const char*, std::string> cases[] = {
        {"missing", (m_folder / "missing.chm").string()},
        {"a folder", m_folder.string()},
        {"empty", write("empty.chm", "")},
        {"not a help file", write("text.chm", std::string(5000, 'x'))},
        {"the header only", write("header.chm", whole.substr(0, 120))},
        {"cut in the middle", write("cut.chm", whole.substr(0, whole.size() / 3))},
    };
    for (const auto& [what, path] : cases) {
        try {
            openHelpBook(path);
            ADD_FAILURE() << what << ": opened";
        } catch (const Error& error) {
            // The message must hold the full path, so that a user can tell which file is at fault.
            // An exception of another type is not caught here and fails the test.
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos)
                << what << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace sonorix
