#pragma once

#include "Sources/Utils/SystemUtils/DiskSpaceProvider.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

namespace velmoratest {

// The disc as the free-space checks see it, whatever the volume under the
// test holds. A suite that drives a screen with such a check installs it
// too: on a machine with less room left than the check asks, the check's
// own message box would otherwise take the answers the suite scripted.
class StubDiskSpace : public FileUtils::IDiskSpaceProvider
{
public:
    static constexpr uint64_t kPlenty = uint64_t(1) << 40;

    explicit StubDiskSpace(uint64_t available = kPlenty, QString volume = QStringLiteral("stub"),
                           bool readable = true)
        : bytes(available), readable(readable), m_volume(std::move(volume))
    {
    }

    bool AvailableBytes(const QString&, uint64_t& available) override
    {
        ++queries;
        available = bytes;
        return readable;
    }
    QString VolumeName(const QString&) override { return m_volume; }

    std::atomic<uint64_t> bytes;
    std::atomic<bool> readable;
    std::atomic<int> queries{0};

private:
    const QString m_volume;
};

// Installs a stub for its lifetime and puts the system's figures back after.
class ScopedDiskSpace
{
public:
    explicit ScopedDiskSpace(uint64_t available = StubDiskSpace::kPlenty)
        : m_stub(std::make_shared<StubDiskSpace>(available))
    {
        FileUtils::SetDiskSpaceProvider(m_stub);
    }
    ~ScopedDiskSpace() { FileUtils::SetDiskSpaceProvider(nullptr); }
    ScopedDiskSpace(const ScopedDiskSpace&) = delete;
    ScopedDiskSpace& operator=(const ScopedDiskSpace&) = delete;

    StubDiskSpace& Stub() { return *m_stub; }

private:
    std::shared_ptr<StubDiskSpace> m_stub;
};

} // namespace velmoratest
