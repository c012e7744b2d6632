// Engine work on its own thread: the user-interface thread keeps processing
// events while the work waits, what the work hands over runs on the
// user-interface thread, errors pass on, and a wait that is given up
// leaves the work running alone and keeps it from being used twice.

#include "shell/main/engine_work.h"

#include "lookup/error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace sonorix;
using namespace std::chrono_literals;

namespace {

// Holds a job until it is let go.
class Gate {
public:
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }
    void open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

}  // namespace

class EngineWorkTest : public QObject {
    Q_OBJECT
private slots:
    void eventsRunWhileTheWorkWaitsAndHandedOverCallsRunOnTheUserInterfaceThread();
    void errorOfTheWorkPassesOn();
    void noticeIsSaidWhileTheWorkWaitsAndGivingUpLeavesItRunning();
    void endOfTheEventLoopsEndsTheWait();
};

void EngineWorkTest::eventsRunWhileTheWorkWaitsAndHandedOverCallsRunOnTheUserInterfaceThread()
{
    EngineWork work;
    auto gate = std::make_shared<Gate>();
    QThread* handedOverOn = nullptr;
    QThread* workOn = nullptr;
    int noticesSaid = 0;
    bool timerFired = false;
    // An event that arrives while the work waits is processed, and only
    // then is the work let go.
    bool secondRunRefused = false;
    QTimer::singleShot(50, [&] {
        timerFired = work.waiting();
        try {
            work.run([](const OnUserInterfaceThread&) {});
        } catch (const Error&) {
            secondRunRefused = true;
        }
        gate->open();
    });
    EngineWaitNotice notice;
    notice.firstNotice = 10s;
    notice.say = [&] { ++noticesSaid; };
    const bool finished = work.run(
        [&, gate](const OnUserInterfaceThread& onUserInterfaceThread) {
            workOn = QThread::currentThread();
            onUserInterfaceThread([&] { handedOverOn = QThread::currentThread(); });
            gate->wait();
        },
        notice);
    QVERIFY(finished);
    QVERIFY(timerFired);
    QVERIFY(secondRunRefused);
    QVERIFY(!work.waiting());
    QCOMPARE(handedOverOn, QCoreApplication::instance()->thread());
    QVERIFY(workOn != QCoreApplication::instance()->thread());
    QCOMPARE(noticesSaid, 0);
    QVERIFY(!engineWorkLeftRunning());
}

void EngineWorkTest::errorOfTheWorkPassesOn()
{
    EngineWork work;
    QVERIFY_THROWS_EXCEPTION(Error,
                             work.run([](const OnUserInterfaceThread&) { throw Error("no such table"); }));
    // The next run works.
    int runs = 0;
    QVERIFY(work.run([&](const OnUserInterfaceThread&) { ++runs; }));
    QCOMPARE(runs, 1);
}

void EngineWorkTest::noticeIsSaidWhileTheWorkWaitsAndGivingUpLeavesItRunning()
{
    EngineWork work;
    auto gate = std::make_shared<Gate>();
    auto handedOver = std::make_shared<std::atomic<int>>(0);
    int noticesSaid = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 firstNoticeMs = -1;
    EngineWaitNotice notice;
    notice.firstNotice = 100ms;
    notice.interval = 30ms;
    notice.say = [&] {
        if (++noticesSaid == 1)
            firstNoticeMs = clock.elapsed();
        if (noticesSaid == 3)
            work.giveUp();
    };
    const bool finished = work.run(
        [gate, handedOver](const OnUserInterfaceThread& onUserInterfaceThread) {
            gate->wait();
            // Given up meanwhile: nothing runs on the user-interface thread.
            onUserInterfaceThread([handedOver] { ++*handedOver; });
        },
        notice);
    QVERIFY(!finished);
    QCOMPARE(noticesSaid, 3);
    QVERIFY2(firstNoticeMs >= 90 && firstNoticeMs < 1000, std::to_string(firstNoticeMs).c_str());
    QVERIFY(engineWorkLeftRunning());
    QVERIFY(!work.settle(20ms));
    // The engine's objects are the work's until it ends.
    QVERIFY_THROWS_EXCEPTION(Error, work.run([](const OnUserInterfaceThread&) {}));

    gate->open();
    QVERIFY(work.settle(5000ms));
    QVERIFY(!engineWorkLeftRunning());
    QCoreApplication::processEvents();
    QCOMPARE(handedOver->load(), 0);
    QVERIFY(work.run([](const OnUserInterfaceThread&) {}));
}

void EngineWorkTest::endOfTheEventLoopsEndsTheWait()
{
    EngineWork work;
    auto gate = std::make_shared<Gate>();
    // As a close of the main window that quits the application does.
    QTimer::singleShot(30, [] { QCoreApplication::exit(0); });
    QVERIFY(!work.run([gate](const OnUserInterfaceThread&) { gate->wait(); }));
    gate->open();
    QVERIFY(work.settle(5000ms));
}

QTEST_GUILESS_MAIN(EngineWorkTest)
#include "engine_work_test.moc"
