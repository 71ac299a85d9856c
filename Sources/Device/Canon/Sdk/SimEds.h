#pragma once

#include "Sources/Device/Canon/Sdk/IEds.h"
#include "Sources/Device/Canon/Sdk/SimMovie.h"
#include "Sources/Device/Canon/Sdk/SimProfile.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class QTemporaryDir;

namespace canon {
namespace sdk {

// The camera SDK in software: cameras from a profile, their properties and
// description lists, pictures taken by command 4, live-view frames, and the
// camera's events, which wait per camera until GetEvent delivers them. For
// tests it also injects faults, unplugs cameras, logs the calls and counts
// the handles still alive.
class SimEds : public IEds
{
public:
    explicit SimEds(SimProfile profile = SimProfile::BuiltIn());
    ~SimEds() override;

    EdsError InitializeSdk() override;
    EdsError TerminateSdk() override;
    EdsError GetCameraList(EdsRef* list) override;
    EdsError GetChildCount(EdsRef parent, uint32_t* count) override;
    EdsError GetChildAtIndex(EdsRef parent, int32_t index, EdsRef* child) override;
    uint32_t Release(EdsRef ref) override;
    EdsError GetDeviceInfo(EdsRef camera, EdsDeviceInfo* info) override;
    EdsError OpenSession(EdsRef camera) override;
    EdsError CloseSession(EdsRef camera) override;
    EdsError GetPropertySize(EdsRef ref, uint32_t id, int32_t parameter, uint32_t* type, uint32_t* size) override;
    EdsError GetPropertyData(EdsRef ref, uint32_t id, int32_t parameter, uint32_t size, void* data) override;
    EdsError SetPropertyData(EdsRef camera, uint32_t id, int32_t parameter, uint32_t size, const void* data) override;
    EdsError GetPropertyDesc(EdsRef camera, uint32_t id, EdsPropertyDesc* desc) override;
    EdsError SendCommand(EdsRef camera, uint32_t command, int32_t parameter) override;
    EdsError SendStatusCommand(EdsRef camera, uint32_t command, int32_t parameter) override;
    EdsError SetCapacity(EdsRef camera, EdsCapacity capacity) override;
    EdsError GetDirectoryItemInfo(EdsRef item, EdsDirectoryItemInfo* info) override;
    EdsError FinishVideoItem(EdsRef item) override;
    EdsError CreateMemoryStream(uint64_t size, EdsRef* stream) override;
    EdsError CreateFileStream(const char16_t* path, int32_t disposition, int32_t access, EdsRef* stream) override;
    EdsError Download(EdsRef item, uint64_t size, EdsRef stream) override;
    EdsError DownloadComplete(EdsRef item) override;
    EdsError GetLength(EdsRef stream, uint64_t* length) override;
    EdsError Seek(EdsRef stream, int64_t offset, int32_t origin) override;
    EdsError GetPointer(EdsRef stream, const void** pointer) override;
    EdsError SetProgressCallback(EdsRef stream, EdsProgressCallback callback, int32_t option, void* context) override;
    EdsError CreateEvfImageRef(EdsRef stream, EdsRef* image) override;
    EdsError DownloadEvfImage(EdsRef camera, EdsRef image) override;
    EdsError SetPropertyEventHandler(EdsRef camera, uint32_t event, EdsPropertyEventHandler handler,
                                     void* context) override;
    EdsError SetObjectEventHandler(EdsRef camera, uint32_t event, EdsObjectEventHandler handler,
                                   void* context) override;
    EdsError SetCameraStateEventHandler(EdsRef camera, uint32_t event, EdsStateEventHandler handler,
                                        void* context) override;
    EdsError GetEvent(EdsRef camera) override;

    // Test controls. A fault makes the named call answer code for the next
    // `calls` calls, or for `ms` milliseconds when ms > 0.
    void AddFault(const std::string& call, EdsError code, int calls = 1, int64_t ms = 0);
    // Every fault still waiting is dropped: a fault that outlasts what a test
    // asks of it (a camera busy past a command's patience) ends here.
    void ClearFaults();
    // A change made on the camera body: the value is stored and 0x101 waits.
    void TurnDial(int cameraIndex, uint32_t id, int32_t value);
    // The camera leaves: 0x301 waits, then its calls answer 0xC1.
    void Unplug(int cameraIndex);
    std::vector<std::string> CallLog() const;
    // Every value a SetPropertyData call carried that reached a known
    // property of an open session, in call order: (id, value).
    std::vector<std::pair<uint32_t, int32_t>> PropertyWrites() const;
    int LiveHandles() const;
    // The turntable angle the next picture shows, in degrees.
    double AngleNow(int cameraIndex) const;

    struct Object;
    struct CameraState;

private:
    // The angle from the file when one is named, else by the clock.
    static SimMovie::SceneSample SceneAngle(const std::string& angleFile, double degreesPerSecond,
                             std::chrono::steady_clock::time_point start);
    EdsError Enter(const char* call);
    Object* Find(EdsRef ref, int kind) const;
    EdsRef Hand(std::unique_ptr<Object> object);
    CameraState* CameraOf(EdsRef ref, EdsError& error) const;
    void QueueItem(CameraState& camera, uint32_t event, std::vector<uint8_t> bytes, const std::string& name);
    std::vector<uint8_t> MakePicture(CameraState& camera, bool withExif);
    bool StartMovie(CameraState& camera);
    std::vector<uint8_t> StopMovie(CameraState& camera);

    struct Fault
    {
        EdsError code;
        int calls;
        std::chrono::steady_clock::time_point until;
        bool timed;
    };

    mutable std::recursive_mutex m_mutex;
    std::vector<std::unique_ptr<CameraState>> m_cameras;
    std::map<EdsObject*, std::unique_ptr<Object>> m_objects;
    std::multimap<std::string, Fault> m_faults;
    std::vector<std::string> m_calls;
    std::vector<std::pair<uint32_t, int32_t>> m_writes;
    std::unique_ptr<QTemporaryDir> m_movieFolder;
    bool m_initialized = false;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace sdk
} // namespace canon
