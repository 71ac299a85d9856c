// Arbitrary bytes as the list of files a VIVE export left in its folder:
// every name that comes back must be a plain single name, never a path.
#include "screens/showmesh/behavior/BehaviorShowMeshDataProcessingImpl.h"
#include "Sources/Utils/PathContainment/ContainedPath.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    for (const QString& name : BehaviorShowMeshDataProcessingImpl::ReadViveManifest(bytes))
        if (!vpath::IsPlainName(name.toStdString()))
            __builtin_trap();
    return 0;
}
