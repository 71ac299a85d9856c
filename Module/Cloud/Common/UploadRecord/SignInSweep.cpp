#include "Module/Cloud/Common/UploadRecord/SignInSweep.h"

#include "Module/Cloud/Common/UploadRecord/RecordSweep.h"
#include "Sources/Utils/RegService/LogListeners.h"
#include "Sources/Utils/RegService/RegService.h"

#include <QCoreApplication>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace cloud {
namespace uploadrecord {

namespace {

// One thread for the sign-ins' sweeps, so a sign-in never waits on the
// cloud for them. It lives for the whole run and ends with the application.
class SweepWorker
{
public:
    void SetFactory(SweepCloudFactory factory)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_factory = std::move(factory);
    }

    void Post(const SharedUserInfo& user)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping || !m_factory)
            return;
        // A copy: the shared record is emptied in place at sign-out.
        m_queue.push_back(std::make_shared<UserInfo>(*user));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Run(); });
        m_changed.notify_all();
    }

    bool WaitIdle(int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [this] { return m_queue.empty() && !m_busy; });
    }

    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
            m_queue.clear();
            if (m_current)
                m_current->Stop();
            m_changed.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            const SharedUserInfo user = m_queue.front();
            m_queue.pop_front();
            m_busy = true;
            std::unique_ptr<ISweepCloud> cloud = m_factory(user);
            m_current = cloud.get();
            lock.unlock();
            if (cloud)
                TellUser(SweepAccount(user->id, *cloud));
            lock.lock();
            m_current = nullptr;
            cloud.reset();
            m_busy = false;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<SharedUserInfo> m_queue;
    SweepCloudFactory m_factory;
    bool m_busy = false;
    bool m_stopping = false;
    ISweepCloud* m_current = nullptr; // the running sweep's, under the lock
    std::thread m_thread;
};

SweepWorker& Worker()
{
    // Never destroyed: the application's end stops it (a post routine).
    static SweepWorker* const worker = new SweepWorker;
    return *worker;
}

class SignInListener : public ILogInListener
{
public:
    void OnLogIn(const SharedUserInfo& user) override
    {
        if (user && user->IsValid())
            Worker().Post(user);
    }
};

} // namespace

void SweepRecordAtSignIn(SweepCloudFactory factory)
{
    Worker().SetFactory(std::move(factory));
    // Never destroyed: the service keeps listening for the whole run.
    static SignInListener* const listener = [] {
        auto* made = new SignInListener;
        RegService::Instance().AddLogInListener(made);
        if (QCoreApplication::instance())
            qAddPostRoutine([] { Worker().Stop(); });
        return made;
    }();
    (void)listener;
}

bool WaitForSignInSweep(int timeoutMs)
{
    return Worker().WaitIdle(timeoutMs);
}

} // namespace uploadrecord
} // namespace cloud
