/*
 * Stores the volume's bytes behind an eight-byte count and loads them back, using a count read
 * from the device only after comparing it with the size limit and with what is left to read.
 */
#include "Sources/Mesh/Fusion/FusionVolume.h"

#include <QIODevice>

int FusionVolume::Read(QIODevice* device)
{
    if (device == nullptr)
        return kWrongSize;
    unsigned char countBytes[8];
    if (device->read(reinterpret_cast<char*>(countBytes), 8) != 8)
        return kWrongSize;
    uint64_t count = 0;
    for (int i = 0; i < 8; ++i)
        count |= static_cast<uint64_t>(countBytes[i]) << (8 * i);
    if (count > kMaxBytes)
        return kTooLarge;
    // Checked before allocating, so a wrong count cannot reserve up to 2 GiB for absent data. It
    // relies on size() and pos(), so the device must be random-access.
    const qint64 left = device->size() - device->pos();
    if (left < 0 || count > static_cast<uint64_t>(left))
        return kWrongSize;
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    if (count > 0
        && device->read(reinterpret_cast<char*>(bytes.data()), static_cast<qint64>(count))
               != static_cast<qint64>(count))
        return kWrongSize;
    // Replaced last, after the whole read has succeeded.
    m_bytes = std::move(bytes);
    return kRead;
}

bool FusionVolume::Write(QIODevice* device) const
{
    if (device == nullptr)
        return false;
    char countBytes[8];
    const uint64_t count = m_bytes.size();
    for (int i = 0; i < 8; ++i)
        countBytes[i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    if (device->write(countBytes, 8) != 8)
        return false;
    // An empty volume is the count alone, which Read accepts.
    return count == 0
           || device->write(reinterpret_cast<const char*>(m_bytes.data()), static_cast<qint64>(count))
                  == static_cast<qint64>(count);
}
