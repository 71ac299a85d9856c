#pragma once

#include <QString>

#include <memory>

namespace FileUtils {

// Where the disk-space checks get their figures: the volume of a path as
// the system reports it, or a stand-in that a test installs.
class IDiskSpaceProvider
{
public:
    virtual ~IDiskSpaceProvider() = default;
    // Bytes available to the calling user on the path's volume; false when
    // the volume cannot be queried (missing path, no rights).
    virtual bool AvailableBytes(const QString& path, uint64_t& bytes) = 0;
    // The volume's display name; may be empty.
    virtual QString VolumeName(const QString& path) = 0;
};

// The system's figures through QStorageInfo.
class StorageInfoDiskSpaceProvider : public IDiskSpaceProvider
{
public:
    bool AvailableBytes(const QString& path, uint64_t& bytes) override;
    QString VolumeName(const QString& path) override;
};

// Installs the provider for every later check; an empty pointer restores the
// system's figures. Safe from any thread.
void SetDiskSpaceProvider(std::shared_ptr<IDiskSpaceProvider> provider);
std::shared_ptr<IDiskSpaceProvider> GetDiskSpaceProvider();

} // namespace FileUtils
