/*
 * Supplies the free space and name of a path's volume through one replaceable provider, shared by
 * the whole process and guarded by a mutex.
 */
#include "Sources/Utils/SystemUtils/DiskSpaceProvider.h"

#include <QStorageInfo>

#include <mutex>

namespace FileUtils {

namespace {

std::mutex g_providerMutex;
std::shared_ptr<IDiskSpaceProvider> g_provider;

} // namespace

bool StorageInfoDiskSpaceProvider::AvailableBytes(const QString& path, uint64_t& bytes)
{
    const QStorageInfo storage(path);
    if (!storage.isValid() || !storage.isReady())
        return false;
    const qint64 available = storage.bytesAvailable();
    // A negative figure means unknown; cast to unsigned it would look like enormous free space.
    if (available < 0)
        return false;
    bytes = static_cast<uint64_t>(available);
    return true;
}

QString StorageInfoDiskSpaceProvider::VolumeName(const QString& path)
{
    const QStorageInfo storage(path);
    return storage.isValid() ? storage.displayName() : QString();
}

void SetDiskSpaceProvider(std::shared_ptr<IDiskSpaceProvider> provider)
{
    std::lock_guard<std::mutex> lock(g_providerMutex);
    g_provider = std::move(provider);
}

std::shared_ptr<IDiskSpaceProvider> GetDiskSpaceProvider()
{
    std::lock_guard<std::mutex> lock(g_providerMutex);
    // Created under the lock, so threads calling at once get the same provider. The returned
    // pointer keeps it alive even if another is installed meanwhile.
    if (!g_provider)
        g_provider = std::make_shared<StorageInfoDiskSpaceProvider>();
    return g_provider;
}

} // namespace FileUtils
