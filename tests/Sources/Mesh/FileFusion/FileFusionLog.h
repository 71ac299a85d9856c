/*
 * Collects log lines process-wide so that tests can count messages by prefix. The first use of the
 * singleton registers the listener, so earlier lines are not kept; a mutex guards the list.
 */
#pragma once

// The log hub's lines, kept for the tests to look through.
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>
#include <QStringList>

#include <mutex>

namespace filefusiontest {

class LogLines
{
public:
    static LogLines& Instance()
    {
        static LogLines lines;
        return lines;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_lines.clear();
    }
    QStringList Lines() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_lines;
    }
    int Count(const QString& prefix) const
    {
        int count = 0;
        // Iterates over a copy. Lines() takes the non-recursive mutex itself, so it must not be
        // held here.
        for (const QString& line : Lines())
            count += line.startsWith(prefix) ? 1 : 0;
        return count;
    }

private:
    LogLines() { LogHub::AddLogListener(&LogLines::Add); }
    static void Add(const QString& text, bool)
    {
        LogLines& self = Instance();
        std::lock_guard<std::mutex> hold(self.m_lock);
        self.m_lines.push_back(text);
    }

    mutable std::mutex m_lock;
    QStringList m_lines;
};

} // namespace filefusiontest
