// Copies of the program side by side, a copy that dies and a copy asked to
// end: two windows on one dictionary at once, each with its own results and
// its own saved page; a copy killed in the middle of its searches, after
// which the next start finds the dictionary, the scratch table and the
// settings as they should be; and the real program ending in good order
// when the session asks it to.

#include "tests/kit/dictionary_search.h"
#include "tests/kit/files.h"
#include "tests/reliability/program_copy.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>

#include <fstream>
#include <thread>

#include <filesystem>
#include <string>

using namespace sonorix::testing;
namespace fs = std::filesystem;

namespace {

TEST(RunningCopies, TwoCopiesAtOnceEachShowAndSaveTheirOwnPage)
{
    ProgramCopy program;
    const fs::path signals = program.temp.path();
    const std::string firstSearched = (signals / "first-searched").string();
    const std::string secondSearched = (signals / "second-searched").string();
    const std::string firstSaved = (signals / "first.html").string();
    const std::string secondSaved = (signals / "second.html").string();
    const sonorix::testing::ChildEnvironment environment = {
        {"HOME", program.home.string()}, {"XDG_DATA_HOME", (program.home / "share").string()}};

    // The first searches, then the second; each saves only after the other
    // has searched, so a page shared between them would be caught.
    ChildProcess first({.command = program.probe({"search", "time", "touch", firstSearched, "wait",
                                                  secondSearched, "save", firstSaved, "search", "climb"}),
                        .environment = freshProgramEnvironment(environment),
                        .outputFile = program.output("first")});
    ChildProcess second({.command = program.probe({"wait", firstSearched, "search", "cat", "touch",
                                                   secondSearched, "save", secondSaved}),
                         .environment = freshProgramEnvironment(environment),
                         .outputFile = program.output("second")});
    const ChildResult a = first.wait(std::chrono::seconds(120));
    const ChildResult b = second.wait(std::chrono::seconds(120));
    for (const ChildResult* run : {&a, &b}) {
        EXPECT_FALSE(run->timedOut) << run->text();
        EXPECT_EQ(run->exitCode, 0) << run->text();
        EXPECT_TRUE(run->linesStarting("event: message").empty()) << run->text();
        EXPECT_TRUE(run->linesStarting("event: error").empty()) << run->text();
    }
    EXPECT_EQ(a.linesStarting("status: "),
              (std::vector<std::string>{statusLine("time", referenceCount("time")),
                                        statusLine("climb", referenceCount("climb"))}));
    EXPECT_EQ(a.linesStarting("shown: "), (std::vector<std::string>{"time", "climb"}));
    EXPECT_EQ(b.first("status: "), statusLine("cat", referenceCount("cat")));
    EXPECT_EQ(b.first("shown: "), "cat");

    // Whichever started first has the usual page, the other one of its own.
    const fs::path pageA = a.first("page: ");
    const fs::path pageB = b.first("page: ");
    const fs::path usual = program.folder / "SonorixFREE.html";
    const fs::path numbered = program.folder / "SonorixFREE-2.html";
    EXPECT_TRUE((pageA == usual && pageB == numbered) || (pageA == numbered && pageB == usual))
        << pageA << " and " << pageB;
    EXPECT_TRUE(readFile(firstSaved) == referencePage("time")) << "the first saved another page";
    EXPECT_TRUE(readFile(secondSaved) == referencePage("cat")) << "the second saved another page";
    EXPECT_TRUE(readFile(usual) == referencePage(pageA == usual ? "climb" : "cat"));
    // The numbered page went with its copy.
    EXPECT_FALSE(fs::exists(numbered));
}

TEST(RunningCopies, KilledInMidSearchTheNextStartIsWhole)
{
    ProgramCopy program;
    const sonorix::testing::ChildEnvironment environment = {
        {"HOME", program.home.string()}, {"XDG_DATA_HOME", (program.home / "share").string()}};
    // Highlighting off is a setting written before the searches start.
    ChildProcess doomed({.command = program.probe({"highlight", "loop", "time", "cat", "orange", "sublime",
                                                   "climb", "night", "away"}),
                         .environment = freshProgramEnvironment(environment),
                         .outputFile = program.output("doomed")});
    ASSERT_TRUE(doomed.waitForLine("searched 25", std::chrono::seconds(120))) << doomed.peek().text();
    doomed.kill(SIGKILL);
    const ChildResult killed = doomed.wait(std::chrono::seconds(10));
    EXPECT_EQ(killed.exitCode, -1) << "it ended by itself";
    const std::string settingsAfterKill = readFile(program.settings);

    const ChildResult next = program.run("next", {"search", "time", "highlight", "search", "cat"});
    EXPECT_EQ(next.exitCode, 0) << next.text();
    EXPECT_TRUE(next.linesStarting("event: ").empty()) << next.text();
    // The killed copy's page lock is recognised as stale.
    EXPECT_EQ(fs::path(next.first("page: ")), program.folder / "SonorixFREE.html");
    EXPECT_EQ(next.linesStarting("status: "),
              (std::vector<std::string>{statusLine("time", referenceCount("time")),
                                        statusLine("cat", referenceCount("cat"))}));
    EXPECT_TRUE(readFile(program.folder / "SonorixFREE.html") == referencePage("cat"));

    EXPECT_NE(settingsAfterKill.find("HighlightCommonWords=0"), std::string::npos) << settingsAfterKill;
    EXPECT_NE(settingsAfterKill.find("DatabaseName=" + program.dictionary.string()), std::string::npos)
        << settingsAfterKill;
    EXPECT_NE(readFile(program.settings).find("HighlightCommonWords=1"), std::string::npos);
}

// The real program, as the desktop session, a terminal or Ctrl+C ends it:
// it closes as by File > Exit, storing its placement, and exits at once.
TEST(RunningCopies, AskedToEndTheProgramClosesLikeExit)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        ProgramCopy program;
        fs::copy_file(fs::path(SONORIX_PROGRAM_DIR) / "sonorix", program.folder / "sonorix");
        const fs::path settings = program.home / ".config" / "Bluefinch" / "Sonorix FREE.ini";
        // What the window shows is read by the end-to-end test's probe
        // plug-in, loaded by Qt's own plug-in mechanism into the real program.
        const fs::path shown = program.temp.path() / "shown.log";
        ChildProcess running(
            {.command = {(program.folder / "sonorix").string()},
             .environment = freshProgramEnvironment({{"HOME", program.home.string()},
                                                     {"XDG_CONFIG_HOME", (program.home / ".config").string()},
                                                     {"XDG_DATA_HOME", (program.home / "share").string()},
                                                     {"QT_QPA_GENERIC_PLUGINS", "sonorixprobe"},
                                                     {"QT_PLUGIN_PATH", SONORIX_PROBE_PLUGINS},
                                                     {"SONORIX_E2E_LOG", shown.string()}}),
             .outputFile = program.output("sonorix")});
        // Up once the main window has been painted and its controls are
        // seen: its event loop runs, so a signal is taken as a close. The
        // dictionary's location is stored before the window is even shown,
        // and a loaded machine may take seconds from there to the loop.
        bool up = false;
        for (int i = 0; i < 600 && !up; ++i) {
            const std::string log = readFile(shown);
            up = log.find(" painted sonorix::TfrmMain\n") != std::string::npos
                 && log.find(" widget btnClear ") != std::string::npos;
            if (!up)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(up) << readFile(shown) << running.peek().text();
        ASSERT_NE(readFile(settings).find("DatabaseName="), std::string::npos) << readFile(settings);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        running.kill(signal);
        const ChildResult ended = running.wait(std::chrono::seconds(15));
        EXPECT_FALSE(ended.timedOut) << "still running 15 s after the signal";
        EXPECT_EQ(ended.exitCode, 0) << ended.text();
        EXPECT_NE(readFile(settings).find("Form%20Maximized=0"), std::string::npos)
            << "the placement was not stored: " << readFile(settings);
    }
}

}  // namespace
