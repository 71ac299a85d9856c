#pragma once

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Threads/QueuedCall.h"

#include <QString>
#include <QStringList>

#include <mutex>

namespace velmoratest {

// Every log line of the process from the first Lines() call on; the hub's
// listeners cannot be removed, so it registers once.
class LogRecorder
{
public:
    static QStringList Lines()
    {
        Instance();
        std::lock_guard<std::mutex> lock(Mutex());
        // The threads that log go on appending to the store.
        return vexathread::UnsharedCopy(Store());
    }
    static void Reset()
    {
        Instance();
        std::lock_guard<std::mutex> lock(Mutex());
        Store().clear();
    }

private:
    static bool Instance()
    {
        static const bool registered = (LogHub::AddLogListener(&Record), true);
        return registered;
    }
    static void Record(const QString& text, bool)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Store().append(text);
    }
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static QStringList& Store()
    {
        static QStringList lines;
        return lines;
    }
};

} // namespace velmoratest
