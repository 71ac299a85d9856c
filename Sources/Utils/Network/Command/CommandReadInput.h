#pragma once

#include "Sources/Utils/Network/Command/CommandRead.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

// Reads wire values from the device only once all their bytes are there,
// so a value is never half read; counts what it consumed.
class CommandRead::Input
{
public:
    explicit Input(QIODevice& device)
        : m_device(device)
    {
    }

    std::int64_t Available() const { return m_device.bytesAvailable(); }
    std::int64_t Consumed() const { return m_consumed; }

    bool ReadInt32(std::int32_t& value)
    {
        unsigned char bytes[4];
        if (!ReadExact(bytes, 4))
            return false;
        value = qFromBigEndian<qint32>(bytes);
        return true;
    }
    bool ReadInt64(std::int64_t& value)
    {
        unsigned char bytes[8];
        if (!ReadExact(bytes, 8))
            return false;
        value = qFromBigEndian<qint64>(bytes);
        return true;
    }
    bool ReadDouble(double& value)
    {
        std::int64_t bits = 0;
        if (!ReadInt64(bits))
            return false;
        std::memcpy(&value, &bits, sizeof(value));
        return true;
    }
    // Exactly n bytes, or nothing when fewer are buffered.
    bool ReadExact(void* out, std::int64_t n)
    {
        if (n < 0 || Available() < n)
            return false;
        return ReadSome(out, n) == n;
    }
    // Up to n bytes; how many were read.
    std::int64_t ReadSome(void* out, std::int64_t n)
    {
        if (n <= 0)
            return 0;
        const qint64 got = m_device.read(static_cast<char*>(out), n);
        if (got <= 0)
            return 0;
        m_consumed += got;
        return got;
    }

private:
    QIODevice& m_device;
    std::int64_t m_consumed = 0;
};
