#include "turntable/protocol/PendingMotions.h"

#include <algorithm>

namespace turntable {

void PendingMotions::Sent(const std::string& command, const std::string& argument)
{
    m_motions.push_back({command, argument, false});
}

void PendingMotions::Canceled()
{
    if (m_motions.size() > 1)
        m_motions.resize(1);
}

void PendingMotions::Clear()
{
    m_motions.clear();
}

bool PendingMotions::OnStarted(const std::string& command, const std::string& argument)
{
    if (m_motions.empty())
        return true;
    // The first of its name not started yet: an earlier motion of the same
    // name that already started is the one a late end belongs to.
    const auto motion = std::find_if(m_motions.begin(), m_motions.end(), [&](const Motion& m) {
        return !m.started && m.command == command && m.argument == argument;
    });
    if (motion == m_motions.end())
        return false;
    motion->started = true;
    const auto started = m_motions.erase(m_motions.begin(), motion);
    return started + 1 == m_motions.end();
}

bool PendingMotions::OnEnded(const std::string& command, const std::string& argument)
{
    if (m_motions.empty())
        return true;
    const auto motion = std::find_if(m_motions.begin(), m_motions.end(), [&](const Motion& m) {
        return m.command == command && m.argument == argument;
    });
    if (motion == m_motions.end())
        return false;
    m_motions.erase(m_motions.begin(), motion + 1);
    return m_motions.empty();
}

} // namespace turntable
