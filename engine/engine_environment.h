#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sonorix {

// Prepares the process environment of the embedded database engine before
// the client library first starts: a lock folder of the user's own and an
// engine configuration that lets several of our processes open one
// dictionary file at the same time. Call it first thing in main(); calling
// it again does nothing. It never changes the system's own configuration.
void prepareEngineEnvironment();

// What the user should be told about the engine's folder: that the cache
// folder had no room for the engine's lock files (which would kill the
// process with SIGBUS once a mapped page met the full disk), and where they
// went instead, or that no folder had room. Empty normally.
const std::string& engineEnvironmentNotice();

// Throws sonorix::Error with that notice when no folder had room; the
// attach must not be tried then.
void checkEngineFolder();

// The providers to name in the connection block of a database file of
// this machine: the embedded engine, then the loopback to a local server,
// leaving out the remote provider, which declines such a name but first
// prepares a login (a big-number key, about 1 ms). Null when our root was
// not set up or its configuration chooses providers itself: the engine's
// own order applies then.
const char* localFileProviders();

// The folder that holds the engine's per-user files (its root and lock
// folder), once prepareEngineEnvironment() has chosen one; other files of
// the user's cache may go there too.
const std::optional<std::filesystem::path>& engineFilesFolder();

// Once per process, after the first attach (to `databaseFile`): gives that
// database's engine files in the lock folder, and those every database
// shares, their disk blocks, so pages mapped later never meet a full disk,
// and in our own lock folder keeps that database's files for the next
// process (kept_engine_files.h).
void reserveEngineFiles(const std::string& databaseFile);

// Once per process, before the first attach (to `databaseFile`): that
// database's engine files kept by an earlier process, with their blocks,
// back in place in our own lock folder, so that neither process has to
// give the blocks back and take them anew.
void reuseEngineFiles(const std::string& databaseFile);

}  // namespace sonorix
