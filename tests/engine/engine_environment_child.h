#pragma once

// Starting the engine probe as a real separate process: its own environment
// (our engine variables removed, so it makes its own choice, as a freshly
// started program does), its output in a file, and a time limit, so a child
// that hangs fails the test instead of freezing it.

#include "tests/lookup/child_spawn.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sonorix::testing {

struct ChildResult {
    int exitCode = -1;  // -1 when it had to be killed
    std::string output;
};

class Child {
public:
    // `environment`: variables to set; an empty value removes the variable.
    // FIREBIRD and FIREBIRD_LOCK are always removed unless given here.
    Child(const std::vector<std::string>& command, const std::filesystem::path& outputFile,
          std::map<std::string, std::string> environment = {})
        : m_outputFile(outputFile)
    {
        environment.try_emplace("FIREBIRD", "");
        environment.try_emplace("FIREBIRD_LOCK", "");
        m_pid = spawnChild(command, outputFile, environment, false);
    }
    ~Child() { wait(std::chrono::seconds(0)); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Waits at most `limit`, then kills the child.
    ChildResult wait(std::chrono::seconds limit = std::chrono::seconds(30))
    {
        if (m_pid > 0) {
            m_result.exitCode = waitForChild(m_pid, limit, false).exitCode;
            m_pid = 0;
            std::ifstream in(m_outputFile);
            m_result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return m_result;
    }

    bool started() const { return m_pid != -1; }

private:
    pid_t m_pid = -1;
    std::filesystem::path m_outputFile;
    ChildResult m_result;
};

inline ChildResult runChild(const std::vector<std::string>& command,
                            const std::filesystem::path& outputFile,
                            std::map<std::string, std::string> environment = {})
{
    return Child(command, outputFile, std::move(environment)).wait();
}

// Waits until `file` exists or `limit` passes.
inline bool waitForFile(const std::filesystem::path& file,
                        std::chrono::seconds limit = std::chrono::seconds(30))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace sonorix::testing
