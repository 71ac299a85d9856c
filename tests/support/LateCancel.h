#pragma once

#include "Module/Cloud/Common/NetworkRetryManager.h"

#include <QObject>
#include <QTimer>

namespace velmoratest {

// Stands in for the user's Cancel of the waiting dialog, long after a wait
// should have ended by itself: when it fires, the wait was one that only a
// cancel ends. Runs on the calling thread's event loop (the waits run local
// loops), so it needs no second thread.
class LateCancel
{
public:
    explicit LateCancel(int afterMs)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_fired = true;
            NetworkRetryManager::Instance().Stop();
        });
        m_timer.start(afterMs);
    }
    LateCancel(const LateCancel&) = delete;
    LateCancel& operator=(const LateCancel&) = delete;

    bool Fired() const { return m_fired; }

private:
    QTimer m_timer;
    bool m_fired = false;
};

} // namespace velmoratest
