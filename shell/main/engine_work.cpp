#include "shell/main/engine_work.h"

#include "lookup/error.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace sonorix {

namespace {

std::atomic<int> g_leftRunning{0};

}  // namespace

// What the user-interface thread and the worker share. Everything but
// `loop` is guarded by `mutex`; `loop` is used on the user-interface thread
// only.
struct EngineWork::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    bool givenUp = false;
    std::exception_ptr error;
    QEventLoop* loop = nullptr;
    std::thread worker;

    // Hands `call` to the user-interface thread unless the work was given
    // up; with the lock held, so that nothing is posted once it was (the
    // application object may then be gone).
    void post(std::unique_lock<std::mutex>&, std::function<void()> call)
    {
        if (!givenUp)
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
    }
};

EngineWork::EngineWork() = default;

EngineWork::~EngineWork()
{
    giveUp();
    if (m_givenUp && m_givenUp->worker.joinable())
        m_givenUp->worker.detach();
}

bool EngineWork::run(std::function<void(const OnUserInterfaceThread&)> job, const EngineWaitNotice& notice)
{
    // The engine's objects are used by one thread at a time: by work given
    // up until it ends, and by one run at a time (a run's events may ask
    // for another).
    if (m_current || !settle(std::chrono::milliseconds(0)))
        throw Error("The dictionary is still busy with an earlier request that took too long; try again "
                    "in a moment");
    auto shared = std::make_shared<Shared>();
    const OnUserInterfaceThread onUserInterfaceThread = [shared](const std::function<void()>& call) {
        struct Handover {
            std::function<void()> call;
            bool done = false;
        };
        auto handover = std::make_shared<Handover>(Handover{call});
        std::unique_lock lock(shared->mutex);
        shared->post(lock, [shared, handover] {
            bool givenUp = false;
            {
                const std::lock_guard hold(shared->mutex);
                givenUp = shared->givenUp;
            }
            if (!givenUp)
                handover->call();
            const std::lock_guard hold(shared->mutex);
            handover->done = true;
            shared->changed.notify_all();
        });
        shared->changed.wait(lock, [&] { return handover->done || shared->givenUp; });
    };

    QEventLoop loop;
    shared->loop = &loop;
    m_current = shared;
    shared->worker = std::thread([shared, onUserInterfaceThread, job = std::move(job)] {
        std::exception_ptr error;
        try {
            job(onUserInterfaceThread);
        } catch (...) {
            error = std::current_exception();
        }
        std::unique_lock lock(shared->mutex);
        shared->finished = true;
        shared->error = error;
        if (shared->givenUp)
            --g_leftRunning;
        shared->post(lock, [shared] {
            if (shared->loop)
                shared->loop->quit();
        });
        shared->changed.notify_all();
    });

    QTimer timer;
    if (notice.say) {
        QObject::connect(&timer, &QTimer::timeout, &loop, [&timer, &notice] {
            timer.setInterval(notice.interval);
            notice.say();
        });
        timer.start(notice.firstNotice);
    }
    loop.exec();
    timer.stop();
    shared->loop = nullptr;
    m_current.reset();

    std::unique_lock lock(shared->mutex);
    if (shared->finished) {
        lock.unlock();
        shared->worker.join();
        if (shared->error)
            std::rethrow_exception(shared->error);
        return true;
    }
    shared->givenUp = true;
    ++g_leftRunning;
    shared->changed.notify_all();
    m_givenUp = shared;
    return false;
}

void EngineWork::giveUp()
{
    if (m_current && m_current->loop)
        m_current->loop->quit();
}

bool EngineWork::waiting() const
{
    return m_current != nullptr;
}

bool EngineWork::settle(std::chrono::milliseconds limit)
{
    if (!m_givenUp)
        return true;
    {
        std::unique_lock lock(m_givenUp->mutex);
        if (!m_givenUp->changed.wait_for(lock, limit, [&] { return m_givenUp->finished; }))
            return false;
    }
    m_givenUp->worker.join();
    m_givenUp.reset();
    return true;
}

bool engineWorkLeftRunning() noexcept
{
    return g_leftRunning.load() > 0;
}

}  // namespace sonorix
