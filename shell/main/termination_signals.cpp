/*
 * Hands the signal watcher a plan with two steps: ask the window to close on its own thread, and,
 * if that takes too long, store the last placement without that thread.
 */
#include "shell/main/termination_signals.h"

#include "platform/settings_store.h"
#include "platform/termination_watch.h"
#include "shell/main/frm_main.h"
#include "shell/main/placement_snapshot.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace sonorix {

namespace {

// The user-interface thread's time to close the window and leave the loop.
constexpr std::chrono::milliseconds kGrace{1200};

}  // namespace

void holdTerminationSignals()
{
    watchTerminationSignals();
}

void closeOnTerminationSignals(TfrmMain& mainWindow)
{
    TerminationPlan plan;
    plan.grace = kGrace;
    plan.ask = [window = QPointer<TfrmMain>(&mainWindow)](int) {
        // Queued on the application object, so the closing runs in the user-interface thread's
        // event loop; the QPointer reads null if the window is gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [window] {
                if (window)
                    window->close();
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    };
    // Snapshot and store factory are fetched now, so this step need not reach through the window
    // later.
    plan.lastWords = [snapshot = mainWindow.placementSnapshot(),
                      makeStore = mainWindow.environment().makeSettingsStore] {
        if (snapshot->stored())
            return true;  // the window closed in good order
        const auto position = snapshot->unstored();
        if (const auto store = position && makeStore ? makeStore() : nullptr)
            writeFormPosition(*store, *position);
        // False even after storing: only a window that closed counts as a good end.
        return false;
    };
    setTerminationPlan(std::move(plan));
}

void endAtOnceOnTerminationSignals()
{
    setTerminationPlan({});
}

void finishWithin(std::chrono::milliseconds limit, int status)
{
    std::thread([limit, status] {
        std::this_thread::sleep_for(limit);
        // _Exit flushes no streams and skips exit handlers and static destructors, which might
        // themselves wait.
        std::fflush(nullptr);
        std::_Exit(status);
    }).detach();
}

}  // namespace sonorix
