#pragma once

// How the companion begins and ends, apart from what it does: its standard
// streams made safe, the termination signals taken (SIGINT, SIGTERM and
// SIGHUP end it at once, with the usual status for the signal, even while
// it waits inside the database engine), a failed write of its output
// reported, and a process whose dictionary was found damaged ended without
// the engine's exit-time shutdown, which would wait for it for good.

#include <memory>
#include <string>

namespace sonorix {

// Call first in main(). A standard stream that is closed is opened on
// /dev/null, so no file the program opens later (the dictionary, a page)
// takes its place and receives the output; a closed standard output still
// counts as a failed write at the end.
void beginCompanion();

// Ends the process once the program is done with `status`, after the
// client library's shutdown: with 2, and one line on standard error, when
// its output could not be written in full (a full device, a closed or
// broken output), else with `status`.
[[noreturn]] void endCompanion(int status);

// Bounds the companion's work on the dictionary `name`. Another process of
// the user's that is stopped (Ctrl+Z) while it holds the dictionary keeps
// the embedded engine waiting for good, so when the work has not ended
// after the limit the companion says so in one line naming the dictionary
// and exits 2. A server name gets the connect timeout on top.
class DictionaryWaitLimit {
public:
    explicit DictionaryWaitLimit(std::string name);
    ~DictionaryWaitLimit();
    DictionaryWaitLimit(const DictionaryWaitLimit&) = delete;
    DictionaryWaitLimit& operator=(const DictionaryWaitLimit&) = delete;

    // Seconds a local dictionary may keep the companion waiting.
    static constexpr int seconds() { return 12; }

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace sonorix
