#pragma once

#include "Sources/Device/RecFrameInfo.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// A receive buffer of the multi-device connection: owned by the connection,
// rewritten for every frame, its size the byte count of the frame last
// received. Null when the remote device has no such stream.
using NetReceiveBuffer = const std::vector<std::uint8_t>*;

// One stream of a remote device: the connection's receive buffer and the
// device's local copy, sized by the stream's frame description (row bytes x
// height) and zero-filled.
class NetStream
{
public:
    NetStream(NetReceiveBuffer received, const RecFrameInfo& info);

    bool HasReceived() const { return m_received != nullptr; }
    bool HasLocal() const { return !m_local.empty(); }
    int ByteCount() const { return int(m_local.size()); }
    const std::vector<std::uint8_t>& Local() const { return m_local; }
    const RecFrameInfo& Info() const { return m_info; }
    // Copies the received bytes into the local copy. False, nothing copied,
    // without a receive buffer or when the received count is not the
    // description's (countMismatch tells which).
    bool CopyReceived(bool* countMismatch);

private:
    NetReceiveBuffer m_received;
    RecFrameInfo m_info;
    std::vector<std::uint8_t> m_local;
};

// Logs, once per device, that a received stream did not match its frame
// description.
class NetMismatchLog
{
public:
    void Report(const std::string& serial);

private:
    std::atomic<bool> m_reported{false};
};
