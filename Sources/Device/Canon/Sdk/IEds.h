#pragma once

#include "Sources/Device/Canon/Sdk/EdsTypes.h"

namespace canon {
namespace sdk {

// The calls the camera code makes into the camera SDK, one per entry point.
// Every call answers a 32-bit code, 0 for success. Implementations are
// thread-safe; event callbacks run on the thread that calls GetEvent.
class IEds
{
public:
    virtual ~IEds() = default;

    virtual EdsError InitializeSdk() = 0;
    virtual EdsError TerminateSdk() = 0;

    virtual EdsError GetCameraList(EdsRef* list) = 0;
    virtual EdsError GetChildCount(EdsRef parent, uint32_t* count) = 0;
    virtual EdsError GetChildAtIndex(EdsRef parent, int32_t index, EdsRef* child) = 0;
    // Drops one reference; answers the references left.
    virtual uint32_t Release(EdsRef ref) = 0;

    virtual EdsError GetDeviceInfo(EdsRef camera, EdsDeviceInfo* info) = 0;
    virtual EdsError OpenSession(EdsRef camera) = 0;
    virtual EdsError CloseSession(EdsRef camera) = 0;

    virtual EdsError GetPropertySize(EdsRef ref, uint32_t id, int32_t parameter, uint32_t* type, uint32_t* size) = 0;
    virtual EdsError GetPropertyData(EdsRef ref, uint32_t id, int32_t parameter, uint32_t size, void* data) = 0;
    virtual EdsError SetPropertyData(EdsRef camera, uint32_t id, int32_t parameter, uint32_t size,
                                     const void* data) = 0;
    virtual EdsError GetPropertyDesc(EdsRef camera, uint32_t id, EdsPropertyDesc* desc) = 0;

    virtual EdsError SendCommand(EdsRef camera, uint32_t command, int32_t parameter) = 0;
    virtual EdsError SendStatusCommand(EdsRef camera, uint32_t command, int32_t parameter) = 0;
    virtual EdsError SetCapacity(EdsRef camera, EdsCapacity capacity) = 0;

    virtual EdsError GetDirectoryItemInfo(EdsRef item, EdsDirectoryItemInfo* info) = 0;
    // The closing call on a downloaded video item.
    virtual EdsError FinishVideoItem(EdsRef item) = 0;

    virtual EdsError CreateMemoryStream(uint64_t size, EdsRef* stream) = 0;
    // disposition 1 creates always, access 2 reads and writes.
    virtual EdsError CreateFileStream(const char16_t* path, int32_t disposition, int32_t access, EdsRef* stream) = 0;
    virtual EdsError Download(EdsRef item, uint64_t size, EdsRef stream) = 0;
    virtual EdsError DownloadComplete(EdsRef item) = 0;
    virtual EdsError GetLength(EdsRef stream, uint64_t* length) = 0;
    // origin 0 current, 1 begin, 2 end.
    virtual EdsError Seek(EdsRef stream, int64_t offset, int32_t origin) = 0;
    virtual EdsError GetPointer(EdsRef stream, const void** pointer) = 0;
    virtual EdsError SetProgressCallback(EdsRef stream, EdsProgressCallback callback, int32_t option,
                                         void* context) = 0;

    virtual EdsError CreateEvfImageRef(EdsRef stream, EdsRef* image) = 0;
    virtual EdsError DownloadEvfImage(EdsRef camera, EdsRef image) = 0;

    virtual EdsError SetPropertyEventHandler(EdsRef camera, uint32_t event, EdsPropertyEventHandler handler,
                                             void* context) = 0;
    virtual EdsError SetObjectEventHandler(EdsRef camera, uint32_t event, EdsObjectEventHandler handler,
                                           void* context) = 0;
    virtual EdsError SetCameraStateEventHandler(EdsRef camera, uint32_t event, EdsStateEventHandler handler,
                                                void* context) = 0;
    // Delivers the events waiting for camera (every camera when null) to
    // their handlers on the calling thread.
    virtual EdsError GetEvent(EdsRef camera) = 0;
};

} // namespace sdk
} // namespace canon
