#include "tools/companion_end.h"

#include "lookup/database.h"
#include "platform/termination_watch.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace sonorix {

namespace {

constexpr int kFailure = 2;
bool g_outputClosed = false;

bool isClosed(int descriptor)
{
    return ::fcntl(descriptor, F_GETFD) < 0 && errno == EBADF;
}

// Puts /dev/null at `descriptor`; the lowest free number is the one.
void fillWithNull(int descriptor)
{
    const int opened = ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor) {
        ::dup2(opened, descriptor);
        ::close(opened);
    }
}

}  // namespace

void beginCompanion()
{
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (isClosed(descriptor)) {
            if (descriptor == STDOUT_FILENO)
                g_outputClosed = true;
            fillWithNull(descriptor);
        }
    }
    // No plan: a signal ends the program at once.
    watchTerminationSignals();
}

int endCompanion(int status)
{
    errno = 0;
    std::cout.flush();
    const bool failed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    int error = errno;
    // The write that failed may lie back before other calls: ask the
    // output itself why it takes nothing.
    if (failed && ::write(STDOUT_FILENO, "\n", 1) < 0)
        error = errno;
    if (g_outputClosed || failed) {
        const std::string reason = g_outputClosed ? "standard output is closed"
                                                  : std::strerror(error != 0 ? error : EIO);
        std::cerr << "sonorix-rhyme: cannot write the output: " << reason << "\n";
        status = kFailure;
    }
    if (connectionsAbandoned()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

}  // namespace sonorix
