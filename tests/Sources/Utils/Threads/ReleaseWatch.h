#pragma once

#include <QThread>

#include <atomic>

namespace velmoratest {

// An owner whose hold a release lets go of: says on which thread it was
// destroyed (none while it lives).
class ReleaseWatch
{
public:
    explicit ReleaseWatch(std::atomic<QThread*>& destroyedOn) : m_destroyedOn(destroyedOn) {}
    ReleaseWatch(const ReleaseWatch&) = delete;
    ReleaseWatch& operator=(const ReleaseWatch&) = delete;
    ~ReleaseWatch() { m_destroyedOn = QThread::currentThread(); }

private:
    std::atomic<QThread*>& m_destroyedOn;
};

} // namespace velmoratest
