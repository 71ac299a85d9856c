#include "Sources/Device/NetDevice/NetStream.h"

#include "Sources/Utils/LogHub/LogErrorWithArg.h"

#include <QString>

#include <algorithm>
#include <cstring>

NetStream::NetStream(NetReceiveBuffer received, const RecFrameInfo& info)
    : m_received(received)
{
    m_info.Assign(info);
    const int bytes = GetFrameRowBytes(m_info) * GetResolutionY(m_info);
    m_local.assign(std::size_t(std::max(0, bytes)), 0);
}

bool NetStream::CopyReceived(bool* countMismatch)
{
    if (countMismatch)
        *countMismatch = false;
    if (!m_received || m_local.empty())
        return false;
    if (m_received->size() != m_local.size()) {
        if (countMismatch)
            *countMismatch = true;
        return false;
    }
    std::memcpy(m_local.data(), m_received->data(), m_local.size());
    return true;
}

void NetMismatchLog::Report(const std::string& serial)
{
    if (!m_reported.exchange(true))
        LogWithArg(QStringLiteral("Received frame of %1 does not match its description; it is dropped"), false,
                   serial.c_str());
}
