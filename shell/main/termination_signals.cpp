#include "shell/main/termination_signals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#ifndef _WIN32
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace sonorix {

#ifdef _WIN32

void holdTerminationSignals() {}
void closeOnTerminationSignals(QWidget&) {}

#else

namespace {

sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, signal);
    return set;
}

// The handler only writes to a socket; the event loop reads it and acts.
int g_signalSocket[2] = {-1, -1};

void onSignal(int signal)
{
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_signalSocket[0], &byte, 1);
}

}  // namespace

void holdTerminationSignals()
{
    const sigset_t set = terminationSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void closeOnTerminationSignals(QWidget& mainWindow)
{
    if (g_signalSocket[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalSocket) != 0)
            return;
        ::fcntl(g_signalSocket[0], F_SETFL, O_NONBLOCK);
    }
    auto* notifier = new QSocketNotifier(g_signalSocket[1], QSocketNotifier::Read, &mainWindow);
    QObject::connect(notifier, &QSocketNotifier::activated, &mainWindow,
                     [window = QPointer<QWidget>(&mainWindow)] {
                         char bytes[16];
                         [[maybe_unused]] const ssize_t read = ::read(g_signalSocket[1], bytes, sizeof bytes);
                         if (window)
                             window->close();
                         QCoreApplication::quit();
                     });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    // Threads started meanwhile keep them blocked, so they reach this thread.
    const sigset_t set = terminationSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

#endif

}  // namespace sonorix
