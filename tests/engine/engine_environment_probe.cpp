// A small program the engine environment tests start as separate processes
// (and as other users). Every mode prepares the engine environment first,
// exactly as the program and sonorix-rhyme do.
//
//   engine_environment_probe env
//       prints FIREBIRD and FIREBIRD_LOCK after the first call, then clears
//       both, calls again and prints them again (a second call does nothing);
//       then "temporary files in <FIREBIRD_TMP>"
//   engine_environment_probe read <database>
//       opens the database, prints "rows=<n>" for the rows of Rhymes
//   engine_environment_probe hold <database> <ready file> <release file>
//       opens it, counts the rows inside a transaction that stays active,
//       creates the ready file, waits for the release file, counts again
//   engine_environment_probe claim <database> <lock folder> <ready> <release>
//       holds the file guard for that lock folder until the release file
//       appears; prints "claimed"
// Failures print "error: <message>" and end with exit code 1.

#include "engine/engine_environment.h"
#include "engine/engine_file_guard.h"
#include "lookup/database.h"
#include "lookup/error.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

const char* valueOf(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

void waitForFile(const char* file)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void printEnvironment(const char* when)
{
    std::printf("%s FIREBIRD=%s\n%s FIREBIRD_LOCK=%s\n", when, valueOf("FIREBIRD"), when,
                valueOf("FIREBIRD_LOCK"));
}

int countRhymes(sonorix::Statement& statement)
{
    statement.setStatement({"SELECT COUNT(*) AS N FROM Rhymes"});
    statement.query();
    const int rows = statement.readInteger("N");
    statement.close();
    return rows;
}

int run(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    sonorix::prepareEngineEnvironment();
    if (mode == "env") {
        printEnvironment("first");
        ::unsetenv("FIREBIRD");
        ::unsetenv("FIREBIRD_LOCK");
        sonorix::prepareEngineEnvironment();
        printEnvironment("second");
        std::printf("temporary files in %s\n", valueOf("FIREBIRD_TMP"));
        return 0;
    }
    if ((mode == "read" && argc == 3) || (mode == "hold" && argc == 5)) {
        sonorix::Database database;
        database.setDatabaseName(argv[2]);
        sonorix::Transaction transaction(database);
        sonorix::Statement statement(database, transaction);
        database.open();
        std::printf("rows=%d\n", countRhymes(statement));
        std::fflush(stdout);
        if (mode == "hold") {
            std::ofstream(argv[3]).put('\n');
            waitForFile(argv[4]);
            std::printf("rows=%d\n", countRhymes(statement));
        }
        transaction.commit();
        database.close();
        return 0;
    }
    if (mode == "claim" && argc == 6) {
        sonorix::EngineFileGuard guard;
        guard.claim(argv[2], argv[3]);
        std::printf("%s\n", guard.isClaimed() ? "claimed" : "not claimed");
        std::fflush(stdout);
        std::ofstream(argv[4]).put('\n');
        waitForFile(argv[5]);
        return 0;
    }
    std::fprintf(stderr, "usage: engine_environment_probe env | read <db> | hold <db> <ready> <release> | "
                         "claim <db> <locks> <ready> <release>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Line by line: a sanitizer that fails at exit ends the process without
    // flushing, and the tests read what was printed before it.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    try {
        return run(argc, argv);
    } catch (const sonorix::Error& error) {
        std::printf("error: %s\n", error.what());
        return 1;
    }
}
