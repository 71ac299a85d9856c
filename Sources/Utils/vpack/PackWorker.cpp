#include "Sources/Utils/vpack/PackWorker.h"

namespace vpack {

PackWorker::~PackWorker()
{
    if (!m_thread.joinable())
        return;
    if (OnWorkerThread())
        m_thread.detach();
    else
        m_thread.join();
}

bool PackWorker::OnWorkerThread() const
{
    return m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id();
}

bool PackWorker::WaitForPrevious()
{
    if (OnWorkerThread())
        return false;
    if (m_thread.joinable())
        m_thread.join();
    return true;
}

void PackWorker::Start(std::function<void()> body)
{
    m_thread = std::thread(std::move(body));
}

void PackWorker::Cancel()
{
    m_canceled = true;
    if (!OnWorkerThread() && m_thread.joinable())
        m_thread.join();
}

} // namespace vpack
