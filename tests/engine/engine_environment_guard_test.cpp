// The guard that keeps engines with different lock folders off one file.

#include "engine/engine_environment.h"
#include "engine/engine_file_guard.h"
#include "lookup/database.h"
#include "lookup/error.h"
#include "tests/kit/child_process.h"
#include "tests/kit/files.h"
#include "tests/kit/fixture_dictionary.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

namespace sonorix {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

class EngineFileGuardTest : public ::testing::Test {
protected:
    void SetUp() override { testing::createFixtureDatabase(database, {{"time", "M AY1 T", 1, 1}}, {}); }

    TempFolder folder;
    std::string database = folder.file("dict.fdb");
    fs::path ourLocks = folder.path() / "our-locks";
    fs::path theirLocks = folder.path() / "their-locks";
};

TEST_F(EngineFileGuardTest, SharesTheFileWithTheSameLockFolderOnly)
{
    EngineFileGuard first;
    first.claim(database, ourLocks);
    ASSERT_TRUE(first.isClaimed());

    EngineFileGuard sameFolder;
    sameFolder.claim(database, ourLocks);
    EXPECT_TRUE(sameFolder.isClaimed());
    EngineFileGuard sameFolderOtherSpelling;
    sameFolderOtherSpelling.claim(database, folder.path() / "x" / ".." / "our-locks");
    EXPECT_TRUE(sameFolderOtherSpelling.isClaimed());

    EngineFileGuard otherFolder;
    try {
        otherFolder.claim(database, theirLocks);
        ADD_FAILURE() << "claimed a file another lock folder uses";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("\"" + database + "\""), std::string::npos) << error.what();
    }
    EXPECT_FALSE(otherFolder.isClaimed());

    // Once every holder of the first folder lets go, the other may have it.
    first.release();
    sameFolder.release();
    sameFolderOtherSpelling.release();
    otherFolder.claim(database, theirLocks);
    EXPECT_TRUE(otherFolder.isClaimed());
}

TEST_F(EngineFileGuardTest, HoldsAcrossProcessesAndBesideTheEngine)
{
    // An open database marks its file for this process's lock folder (the
    // engine's own flock does not disturb the marks). Another process with
    // the same lock folder shares the mark; one with another folder is kept
    // off until both have let go.
    prepareEngineEnvironment();
    Database db;
    db.setDatabaseName(database);
    db.open();

    const fs::path ready = folder.path() / "ready";
    const fs::path release = folder.path() / "release";
    testing::ChildProcess holder({.command = {SONORIX_ENGINE_PROBE, "claim", database,
                                              engineLockFolder().string(), ready.string(), release.string()},
                                  .environment = testing::freshProgramEnvironment(),
                                  .outputFile = folder.path() / "holder.out"});
    ASSERT_GT(holder.pid(), 0);
    ASSERT_TRUE(testing::waitForFile(ready));

    EngineFileGuard other;
    EXPECT_THROW(other.claim(database, theirLocks), Error);

    testing::writeFile(release, "\n");
    const auto held = holder.wait();
    EXPECT_EQ(held.exitCode, 0) << held.output;
    EXPECT_EQ(held.output, "claimed\n");
    EXPECT_THROW(other.claim(database, theirLocks), Error) << "the open database still holds its mark";

    db.close();
    EXPECT_NO_THROW(other.claim(database, theirLocks));
    EXPECT_TRUE(other.isClaimed());

    Database refused;
    refused.setDatabaseName(database);
    EXPECT_THROW(refused.open(), Error) << "an engine of another lock folder has the file";
}

TEST_F(EngineFileGuardTest, LeavesServerNamesAndMissingFilesToTheAttach)
{
    EngineFileGuard theirs;
    theirs.claim(database, theirLocks);
    EngineFileGuard guard;
    EXPECT_NO_THROW(guard.claim("dbhost:" + database, ourLocks));
    EXPECT_FALSE(guard.isClaimed());
    EXPECT_NO_THROW(guard.claim(folder.file("missing.fdb"), ourLocks));
    EXPECT_FALSE(guard.isClaimed());
}

}  // namespace
}  // namespace sonorix
