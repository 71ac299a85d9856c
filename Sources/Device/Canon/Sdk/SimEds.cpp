/*
 * Answers the camera SDK's calls with simulated cameras held in memory, rendering pictures,
 * live-view frames and movies from a scene angle. Each handle is the address of an Object in
 * m_objects, and Find turns it back into that object. Calls take the one recursive lock, and those
 * that go through SIM_ENTER are logged and may be made to fail by a planted fault. Property
 * writes, shots and an unplugged cable append to a camera's pending queue, and nothing reaches a
 * handler until GetEvent drains it with the lock released. A picture thus runs from SendCommand
 * through QueueItem and GetEvent to the object handler, which can then download and release the
 * item.
 */
#include "Sources/Device/Canon/Sdk/SimEds.h"

#include "Sources/Device/Canon/Sdk/SimMovie.h"
#include "Sources/Device/Canon/Sdk/SimPicture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

namespace canon {
namespace sdk {

namespace {

// The tag that tells Find which sort of handle it holds. kAny is a wildcard for lookups and also
// an Object's default, so each creator must set a real kind or typed lookups will refuse the
// handle.
enum Kind
{
    kAny = 0,
    kCameraList,
    kCamera,
    kItem,
    kStream,
    kEvfImage,
};

constexpr int kPictureWidth = 960;
constexpr int kPictureHeight = 640;
constexpr int kMovieWidth = 640;
constexpr int kMovieHeight = 360;

// Zero-fills the target, then copies at most size - 1 bytes, so the text always ends in a zero: a
// 10-character text in an 8-byte field keeps its first 7. size must be at least 1, because size -
// 1 is unsigned.
void CopyText(char* target, size_t size, const std::string& text)
{
    std::memset(target, 0, size);
    std::memcpy(target, text.data(), std::min(size - 1, text.size()));
}

} // namespace

// The base that lets an Object pointer convert to an EdsRef; callers treat it as opaque.
struct EdsObject
{
    virtual ~EdsObject() = default;
};

// One record serves all handle kinds, and kind decides which fields mean anything. m_objects owns
// it until Release drops the last reference.
struct SimEds::Object : EdsObject
{
    int kind = kAny;
    // Starts at 1 for the caller that receives the new handle.
    uint32_t references = 1;
    // Index into m_cameras, set for camera handles only. CameraOf and Release use it unchecked, so
    // a kCamera object must have it filled in before it is handed out.
    int cameraIndex = -1;
    // Items: name and bytes. Streams: bytes and read position, or a file.
    std::string name;
    std::vector<uint8_t> bytes;
    // Offset that GetPointer adds to the start of bytes. Downloads leave it at the end, Seek moves
    // it.
    uint64_t position = 0;
    // When not empty, Download writes the data to this path as well as keeping it in bytes.
    std::string filePath;
    bool video = false;
    EdsProgressCallback progress = nullptr;
    void* progressContext = nullptr;
    // Not counted as a reference: DownloadEvfImage looks the stream up again and answers
    // kInvalidHandle if it was released first.
    EdsRef stream = nullptr; // a live-view image's stream
};

// What a simulated camera remembers between calls. It belongs to m_cameras, not to a handle, so
// counters, property values and waiting events outlive the release of the camera's handle.
struct SimEds::CameraState
{
    SimCamera profile;
    bool sessionOpen = false;
    bool unplugged = false;
    bool recording = false;
    std::unique_ptr<SimMovie> movie;
    std::string moviePath;
    // The handle now given out for this camera, or null. GetChildAtIndex shares it while it lives,
    // and Release clears it with the last reference.
    EdsRef handle = nullptr;
    uint32_t pictureNumber = 0;
    uint32_t movieNumber = 0;
    // Advances with each rendered still or live-view frame and is passed to the renderer as the
    // frame number; movies count their own frames.
    uint32_t frameCounter = 0;
    // Position in the name-sorted picture folder of the next file to serve as a shot.
    size_t nextFolderFile = 0;
    EdsPropertyEventHandler propertyHandler = nullptr;
    void* propertyContext = nullptr;
    EdsObjectEventHandler objectHandler = nullptr;
    void* objectContext = nullptr;
    EdsStateEventHandler stateHandler = nullptr;
    void* stateContext = nullptr;

    // One event waiting for GetEvent. group selects the handler, parameter carries the property id
    // for property events, and item is set only for object events, where it holds the item's one
    // reference until delivery.
    struct Pending
    {
        uint32_t group; // 0x100, 0x200, 0x300
        uint32_t event;
        uint32_t parameter;
        EdsRef item;
    };
    // First in, first out, so handlers see a camera's events in the order they happened.
    std::deque<Pending> pending;

    // Picks the allowed values for a property. In movie mode a list in movieLists wins, and an id
    // without one falls back to the general list. The result points into the profile and is null
    // when the property has no list.
    const SimPropertyList* ListOf(uint32_t id) const
    {
        const auto value = profile.values.find(prop::kAeModeSelect);
        const bool movie = value != profile.values.end() && value->second == prop::kMovieMode;
        if (movie) {
            const auto narrowed = profile.movieLists.find(id);
            if (narrowed != profile.movieLists.end())
                return &narrowed->second;
        }
        const auto list = profile.lists.find(id);
        return list == profile.lists.end() ? nullptr : &list->second;
    }
};

// Takes the cameras out of its own copy of the profile. m_start becomes the zero point for angles
// that come from a constant turning speed.
SimEds::SimEds(SimProfile profile) : m_start(std::chrono::steady_clock::now())
{
    for (SimCamera& camera : profile.cameras) {
        auto state = std::make_unique<CameraState>();
        state->profile = std::move(camera);
        m_cameras.push_back(std::move(state));
    }
    for (const SimFaultSpec& fault : profile.faults)
        AddFault(fault.call, fault.code, fault.calls, fault.ms);
}

SimEds::~SimEds()
{
    // Movie threads read the angle through this object.
    for (auto& camera : m_cameras) {
        if (camera->movie)
            camera->movie->Stop();
    }
}

// Logs the call, then answers the first live fault planted for it, or kOk. The lock must be held.
// A counted fault with calls at 2 fails two calls and is gone for the third; a timed one fails
// each call until its deadline and is not used up.
EdsError SimEds::Enter(const char* call)
{
    m_calls.emplace_back(call);
    auto range = m_faults.equal_range(call);
    const auto now = std::chrono::steady_clock::now();
    for (auto it = range.first; it != range.second;) {
        Fault& fault = it->second;
        if (fault.timed ? now < fault.until : fault.calls > 0) {
            // Copied first, since the erase below destroys the fault that the reference points to.
            const EdsError code = fault.code;
            if (!fault.timed && --fault.calls == 0)
                m_faults.erase(it);
            return code;
        }
        // A fault past its deadline or without calls left is dropped here, and the search goes on
        // to the next one under the same name.
        it = m_faults.erase(it);
    }
    return code::kOk;
}

// Looks the handle up by address without dereferencing it, so null, released or foreign handles
// simply give null. A handle of the wrong kind is refused in the same way.
SimEds::Object* SimEds::Find(EdsRef ref, int kind) const
{
    const auto it = m_objects.find(ref);
    if (it == m_objects.end() || (kind != kAny && it->second->kind != kind))
        return nullptr;
    return it->second.get();
}

EdsRef SimEds::Hand(std::unique_ptr<Object> object)
{
    // The address has to be read before the move below empties the pointer.
    EdsRef ref = object.get();
    m_objects.emplace(ref, std::move(object));
    return ref;
}

// Resolves a camera handle for the calls that need a connected camera. error is set on each path:
// kInvalidHandle for a bad handle, kCommDisconnected once the camera is unplugged, kOk otherwise.
// Whether a session is open is left to the caller to check.
SimEds::CameraState* SimEds::CameraOf(EdsRef ref, EdsError& error) const
{
    const Object* object = Find(ref, kCamera);
    if (!object) {
        error = code::kInvalidHandle;
        return nullptr;
    }
    CameraState* camera = m_cameras[static_cast<size_t>(object->cameraIndex)].get();
    error = camera->unplugged ? code::kCommDisconnected : code::kOk;
    return error == code::kOk ? camera : nullptr;
}

// Opens an SDK call: takes the lock for the rest of the enclosing block and returns early on a
// planted fault. It expands to two statements and leaves the last semicolon to the caller, so it
// must stand on its own in a braced block, before any other work.
#define SIM_ENTER(name)                                                                                                \
    std::lock_guard<std::recursive_mutex> lock(m_mutex);                                                              \
    if (const EdsError fault = Enter(name))                                                                           \
    return fault

EdsError SimEds::InitializeSdk()
{
    SIM_ENTER("InitializeSdk");
    m_initialized = true;
    return code::kOk;
}

EdsError SimEds::TerminateSdk()
{
    SIM_ENTER("TerminateSdk");
    m_initialized = false;
    return code::kOk;
}

EdsError SimEds::GetCameraList(EdsRef* list)
{
    SIM_ENTER("GetCameraList");
    if (!list)
        return code::kInvalidPointer;
    // A camera list can be had only between InitializeSdk and TerminateSdk.
    if (!m_initialized)
        return code::kInternal;
    // The list object stores no cameras. GetChildCount and GetChildAtIndex look at the current
    // state each time, so an unplugged camera vanishes from a list already handed out.
    auto object = std::make_unique<Object>();
    object->kind = kCameraList;
    *list = Hand(std::move(object));
    return code::kOk;
}

EdsError SimEds::GetChildCount(EdsRef parent, uint32_t* count)
{
    SIM_ENTER("GetChildCount");
    if (!count)
        return code::kInvalidPointer;
    if (!Find(parent, kCameraList))
        return code::kInvalidHandle;
    *count = 0;
    for (const auto& camera : m_cameras)
        *count += camera->profile.available && !camera->unplugged ? 1 : 0;
    return code::kOk;
}

// index counts only cameras that are available and plugged in. With camera 0 unavailable, index 0
// gives m_cameras[1]. A negative index or one past the last visible camera matches nothing and
// ends in kInvalidParameter.
EdsError SimEds::GetChildAtIndex(EdsRef parent, int32_t index, EdsRef* child)
{
    SIM_ENTER("GetChildAtIndex");
    if (!child)
        return code::kInvalidPointer;
    if (!Find(parent, kCameraList))
        return code::kInvalidHandle;
    int32_t seen = 0;
    for (size_t i = 0; i < m_cameras.size(); ++i) {
        CameraState& camera = *m_cameras[i];
        if (!camera.profile.available || camera.unplugged)
            continue;
        // Counted after the filter above, so that hidden cameras do not use up an index.
        if (seen++ != index)
            continue;
        // Asking again for a camera whose handle is still alive returns the same handle with one
        // more reference, and each of those needs its own Release.
        if (Object* existing = Find(camera.handle, kCamera)) {
            ++existing->references;
            *child = camera.handle;
            return code::kOk;
        }
        auto object = std::make_unique<Object>();
        object->kind = kCamera;
        object->cameraIndex = static_cast<int>(i);
        camera.handle = Hand(std::move(object));
        *child = camera.handle;
        return code::kOk;
    }
    return code::kInvalidParameter;
}

// Skips Enter's fault check, so no planted fault can keep a handle alive. An unknown handle
// answers 0xFFFFFFFF, which cannot be mistaken for the 0 that means the object is gone.
uint32_t SimEds::Release(EdsRef ref)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_calls.emplace_back("Release");
    Object* object = Find(ref, kAny);
    if (!object)
        return 0xFFFFFFFFu;
    if (--object->references > 0)
        return object->references;
    // Dropping the last camera reference also ends the session. The stored handle must be cleared
    // here because its object is erased just below.
    if (object->kind == kCamera) {
        CameraState& camera = *m_cameras[static_cast<size_t>(object->cameraIndex)];
        camera.handle = nullptr;
        camera.sessionOpen = false;
    }
    m_objects.erase(ref);
    return 0;
}

EdsError SimEds::GetDeviceInfo(EdsRef camera, EdsDeviceInfo* info)
{
    SIM_ENTER("GetDeviceInfo");
    EdsError error = code::kOk;
    CameraState* state = CameraOf(camera, error);
    if (!state)
        return error;
    if (!info)
        return code::kInvalidPointer;
    CopyText(info->portName, sizeof info->portName, "usb:" + state->profile.bodyId);
    CopyText(info->description, sizeof info->description, state->profile.productName);
    info->deviceSubType = state->profile.subType;
    return code::kOk;
}

EdsError SimEds::OpenSession(EdsRef camera)
{
    SIM_ENTER("OpenSession");
    EdsError error = code::kOk;
    CameraState* state = CameraOf(camera, error);
    if (!state)
        return error;
    state->sessionOpen = true;
    // Announces each property that has a list, as if its allowed values had just changed. The
    // events wait for the next GetEvent.
    if (state->profile.describeOnOpen)
        for (const auto& list : state->profile.lists)
            state->pending.push_back({event::kPropertyAll, event::kPropertyDescChanged, list.first, nullptr});
    return code::kOk;
}

EdsError SimEds::CloseSession(EdsRef camera)
{
    SIM_ENTER("CloseSession");
    EdsError error = code::kOk;
    CameraState* state = CameraOf(camera, error);
    if (!state)
        return error;
    state->sessionOpen = false;
    // The returned bytes are dropped, so no video item is queued.
    if (state->recording)
        StopMovie(*state); // a movie cut off by the session's end is lost
    state->recording = false;
    return code::kOk;
}

// Tells callers the type and buffer size to use with GetPropertyData. Both look in the same order:
// focus info, then texts, then 4-byte values, so a text hides a value with the same id.
EdsError SimEds::GetPropertySize(EdsRef ref, uint32_t id, int32_t, uint32_t* type, uint32_t* size)
{
    SIM_ENTER("GetPropertySize");
    EdsError error = code::kOk;
    CameraState* state = CameraOf(ref, error);
    if (!state)
        return error;
    if (!type || !size)
        return code::kInvalidPointer;
    if (id == prop::kFocusInfo) {
        *type = type::kFocusInfo;
        *size = kFocusInfoSize;
        return code::kOk;
    }
    const auto text = state->profile.texts.find(id);
    // The size includes the closing zero: a 5-character text reports 6, the least GetPropertyData
    // accepts for it.
    if (text != state->profile.texts.end()) {
        *type = type::kText;
        *size = static_cast<uint32_t>(text->second.size() + 1);
        return code::kOk;
    }
    if (state->profile.values.count(id) == 0)
        return code::kPropertiesUnavailable;
    *type = id == prop::kEvfWhiteBalance ? type::kInt32 : type::kUInt32;
    *size = 4;
    return code::kOk;
}

EdsError SimEds::GetPropertyData(EdsRef ref, uint32_t id, int32_t, uint32_t size, void* data)
{
    SIM_ENTER("GetPropertyData");
    if (!data)
        return code::kInvalidPointer;
    // Tried before CameraOf, which would reject an image handle as an invalid camera.
    if (Object* image = Find(ref, kEvfImage)) {
        // A live-view image answers its zoom position and size only.
        (void)image;
        if (size < 4)
            return code::kInvalidParameter;
        std::memset(data, 0, size);
        return code::kOk;
    }
    EdsError error = code::kOk;
    CameraState* state = CameraOf(ref, error);
    if (!state)
        return error;
    if (id == prop::kFocusInfo) {
        if (size < kFocusInfoSize)
            return code::kInvalidParameter;
        // Focus info is answered as all zeros, over the whole buffer the caller gave.
        std::memset(data, 0, size);
        return code::kOk;
    }
    const auto text = state->profile.texts.find(id);
    if (text != state->profile.texts.end()) {
        if (size < text->second.size() + 1)
            return code::kInvalidParameter;
        std::memcpy(data, text->second.c_str(), text->second.size() + 1);
        return code::kOk;
    }
    const auto value = state->profile.values.find(id);
    if (value == state->profile.values.end())
        return code::kPropertiesUnavailable;
    if (size < 4)
        return code::kInvalidParameter;
    std::memcpy(data, &value->second, 4);
    return code::kOk;
}

// Stores a 4-byte value in an open session and queues the change event. Only ids already in the
// profile's values can be written. Writing kRecord also starts or stops a movie, and nothing is
// stored or announced if the start fails.
EdsError SimEds::SetPropertyData(EdsRef camera, uint32_t id, int32_t, uint32_t size, const void* data)
{
    SIM_ENTER("SetPropertyData");
    EdsError error = code::kOk;
    CameraState* state = CameraOf(camera, error);
    if (!state)
        return error;
    if (!data || size != 4)
        return code::kInvalidParameter;
    if (!state->sessionOpen)
        return code::kSessionNotOpen;
    auto value = state->profile.values.find(id);
    if (value == state->profile.values.end())
        return code::kPropertiesUnavailable;
    int32_t newValue = 0;
    std::memcpy(&newValue, data, 4);
    // Logged before the recording checks, so a start refused below still shows up in
    // PropertyWrites.
    m_writes.emplace_back(id, newValue);
    // Read before the new value is stored, so it is the mode in force when the write arrived.
    const bool movie = state->profile.values[prop::kAeModeSelect] == prop::kMovieMode;
    if (id == prop::kRecord) {
        // 4 starts a recording and 0 ends it. Starting needs movie mode; a second 4 while
        // recording starts nothing new.
        if (newValue == 4 && !movie)
            return code::kNotSupported;
        if (newValue == 4 && !state->recording) {
            if (!StartMovie(*state))
                return code::kFileIo;
        } else if (newValue == 0 && state->recording) {
            // StopMovie lets go of the lock for a while, so other threads' calls may run before
            // this one goes on.
            std::vector<uint8_t> bytes = StopMovie(*state);
            ++state->movieNumber;
            char name[32];
            std::snprintf(name, sizeof name, "MVI_%04u.MP4", state->movieNumber % 10000u);
            // Queued ahead of the property change below, so the video item reaches its handler
            // before the news that recording has ended.
            QueueItem(*state, event::kObjectVideoItem, std::move(bytes), name);
        }
        state->recording = newValue == 4;
    }
    // Kept so that the test below can tell whether the write crossed into or out of movie mode.
    const int32_t oldValue = value->second;
    value->second = newValue;
    state->pending.push_back({event::kPropertyAll, event::kPropertyChanged, id, nullptr});
    // Crossing the movie-mode border switches ListOf between the two sets of lists, so callers are
    // told to fetch them again. Changing from one still mode to another sends nothing extra, and
    // neither does a property without a movie list.
    if (id == prop::kAeModeSelect && (oldValue == prop::kMovieMode) != (newValue == prop::kMovieMode)) {
        for (uint32_t narrowed : {prop::kTv, prop::kAv}) {
            if (state->profile.movieLists.count(narrowed))
                state->pending.push_back({event::kPropertyAll, event::kPropertyDescChanged, narrowed, nullptr});
        }
    }
    return code::kOk;
}

EdsError SimEds::GetPropertyDesc(EdsRef camera, uint32_t id, EdsPropertyDesc* desc)
{
    SIM_ENTER("GetPropertyDesc");
    EdsError error = code::kOk;
    CameraState* state = CameraOf(camera, error);
    if (!state)
        return error;
    if (!desc)
        return code::kInvalidPointer;
    // Leaves entries beyond numElements at zero, and makes the no-list answer a description with
    // no elements.
    std::memset(desc, 0, sizeof *desc);
    const SimPropertyList* list = state->ListOf(id);
    if (!list)
        return code::kOk; // no list: an empty description
    desc->form = list->form;
    desc->access = list->access;
    // At most 128 values are passed on: a list of 200 is cut to its first 128.
    desc->numElements = static_cast<int32_t>(std::min<size_t>(128, list->values.size()));
    std::copy_n(list->values.begin(), desc->numElements, desc->propDesc);
    return code::kOk;
}

// Needs an open session. Focus and lens commands are accepted without effect; a full shutter press
// makes a picture, from the profile's folder if one is set and rendered otherwise, and queues it
// as an item.
EdsError SimEds::SendCommand(EdsRef camera, uint32_t command, int32_t parameter)
{
    SIM_ENTER("SendCommand");
    EdsError error = code::kOk;
    CameraState* state = CameraOf(camera, error);
    if (!state)
        return error;
    if (!state->sessionOpen)
        return code::kSessionNotOpen;
    if (command == command::kAutoFocus || command == command::kDriveLens)
        return code::kOk;
    if (command != command::kTakePicture)
        return code::kNotSupported;
    // The shutter button: only a full press (3, or 0x10003 without AF)
    // shoots; half presses and the release do not.
    if ((parameter & 0xFFFF) != command::kShutterFull)
        return code::kOk;

    // Raised before the bytes are fetched, so a shot that fails with kFileIo still uses up a
    // number.
    ++state->pictureNumber;
    std::vector<uint8_t> bytes;
    const std::string& folder = state->profile.pictureFolder;
    if (!folder.empty()) {
        // The folder is listed afresh for each shot and sorted by name, so files added or removed
        // between shots shift what the index points to.
        const QStringList names = QDir(QString::fromStdString(folder)).entryList(QDir::Files, QDir::Name);
        if (state->nextFolderFile < static_cast<size_t>(names.size())) {
            // The index moves on even if the file cannot be opened, so the next shot tries the
            // next file.
            QFile file(QDir(QString::fromStdString(folder)).filePath(names[static_cast<int>(state->nextFolderFile++)]));
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray all = file.readAll();
                bytes.assign(all.begin(), all.end());
            }
        }
        // Reached when the folder has run out, or the file was empty or could not be read. The
        // files are not served a second time.
        if (bytes.empty())
            return code::kFileIo;
    } else {
        bytes = MakePicture(*state, true);
    }
    char name[32];
    // The number wraps at four digits: shot 10001 is named IMG_0001.JPG again. A name set in the
    // profile replaces it for every shot.
    std::snprintf(name, sizeof name, "IMG_%04u.JPG", state->pictureNumber % 10000u);
    QueueItem(*state, event::kObjectPictureItem, std::move(bytes),
              state->profile.itemName.empty() ? std::string(name) : state->profile.itemName);
    return code::kOk;
}

// Renders the scene at the camera's present angle and encodes it as JPEG. Stills carry the focal
// tags; live-view frames go without.
std::vector<uint8_t> SimEds::MakePicture(CameraState& camera, bool withExif)
{
    // AngleNow works by index, so the camera's place in m_cameras is found by comparing addresses.
    int index = 0;
    while (static_cast<size_t>(index) < m_cameras.size() && m_cameras[static_cast<size_t>(index)].get() != &camera)
        ++index;
    const double theta = AngleNow(index);
    const std::vector<uint8_t> bgr = RenderSimFrame(kPictureWidth, kPictureHeight, theta, camera.frameCounter++);
    // A 36 mm wide sensor at 35 mm.
    SimFocalTags tags;
    tags.focalLengthMm = 35.0;
    tags.pixelXDimension = kPictureWidth;
    // Unit 3 in Exif means centimetres, and 36 mm is 3.6 cm: 960 / 3.6 is about 266.7 pixels per
    // cm. At 35 mm that gives a focal length of about 933 pixels.
    tags.focalPlaneXResolution = kPictureWidth / 3.6;
    tags.focalPlaneUnit = 3;
    return EncodeSimJpeg(bgr, kPictureWidth, kPictureHeight, withExif ? &tags : nullptr);
}

// Starts recording to a temporary file and answers false if the folder or the movie cannot be set
// up, which SetPropertyData reports as kFileIo. camera must be an element of m_cameras, as the
// index search has no other end.
bool SimEds::StartMovie(CameraState& camera)
{
    // One temporary folder serves all cameras and is made at the first recording.
    if (!m_movieFolder) {
        m_movieFolder = std::make_unique<QTemporaryDir>();
        if (!m_movieFolder->isValid())
            return false;
    }
    int index = 0;
    while (m_cameras[static_cast<size_t>(index)].get() != &camera)
        ++index;
    // Named by camera index, so cameras can record side by side. The next recording of the same
    // camera reuses the path, which StopMovie has emptied by then.
    camera.moviePath = m_movieFolder->filePath(QStringLiteral("movie-%1.mp4").arg(index)).toStdString();
    camera.movie = std::make_unique<SimMovie>();
    // The movie samples the angle from copies of where it comes from: it
    // must keep its pace while the simulator's lock is held for a picture.
    const std::string angleFile = camera.profile.angleFile;
    const double degreesPerSecond = camera.profile.degreesPerSecond;
    const auto start = m_start;
    return camera.movie->Start(
        camera.moviePath, kMovieWidth, kMovieHeight,
        [angleFile, degreesPerSecond, start] { return SceneAngle(angleFile, degreesPerSecond, start); },
        [](uint32_t frame, double angle) { return RenderSimFrame(kMovieWidth, kMovieHeight, angle, frame); });
}

// Ends the recording and returns the movie's bytes, or nothing if none was made or its file cannot
// be read. The caller must hold the lock exactly once, as SIM_ENTER does: the mutex is recursive,
// and one unlock would not free it from a deeper hold.
std::vector<uint8_t> SimEds::StopMovie(CameraState& camera)
{
    std::vector<uint8_t> bytes;
    if (!camera.movie)
        return bytes;
    // The movie thread takes the lock for the angle; let it finish.
    m_mutex.unlock();
    camera.movie->Stop();
    m_mutex.lock();
    camera.movie.reset();
    // Read only after Stop has returned, then removed, so the bytes in memory are the only copy.
    QFile file(QString::fromStdString(camera.moviePath));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray all = file.readAll();
        bytes.assign(all.begin(), all.end());
    }
    file.remove();
    return bytes;
}

// Wraps finished bytes as an item handle and queues its event. The item's single reference travels
// with the event: the object handler takes it over and must release it, or GetEvent does so when
// no handler is set.
void SimEds::QueueItem(CameraState& camera, uint32_t event, std::vector<uint8_t> bytes, const std::string& name)
{
    auto object = std::make_unique<Object>();
    object->kind = kItem;
    object->name = name;
    object->bytes = std::move(bytes);
    // Before :: the name event means the namespace, although a parameter of that name is in scope.
    object->video = event == event::kObjectVideoItem;
    camera.pending.push_back({event::kObjectAll, event, 0, Hand(std::move(object))});
}

// Does nothing beyond checking that the camera is connected; no session is needed and the command
// is ignored.
EdsError SimEds::SendStatusCommand(EdsRef camera, uint32_t, int32_t)
{
    SIM_ENTER("SendStatusCommand");
    EdsError error = code::kOk;
    return CameraOf(camera, error) ? code::kOk : error;
}

EdsError SimEds::SetCapacity(EdsRef camera, EdsCapacity)
{
    SIM_ENTER("SetCapacity");
    EdsError error = code::kOk;
    return CameraOf(camera, error) ? code::kOk : error;
}

EdsError SimEds::GetDirectoryItemInfo(EdsRef item, EdsDirectoryItemInfo* info)
{
    SIM_ENTER("GetDirectoryItemInfo");
    const Object* object = Find(item, kItem);
    if (!object)
        return code::kInvalidHandle;
    if (!info)
        return code::kInvalidPointer;
    std::memset(info, 0, sizeof *info);
    // Download accepts exactly this size and no other.
    info->size = object->bytes.size();
    CopyText(info->fileName, sizeof info->fileName, object->name);
    return code::kOk;
}

EdsError SimEds::FinishVideoItem(EdsRef item)
{
    SIM_ENTER("FinishVideoItem");
    return Find(item, kItem) ? code::kOk : code::kInvalidHandle;
}

// size only reserves room, up to and including 4 GiB. The stream's length stays 0 until a download
// fills it.
EdsError SimEds::CreateMemoryStream(uint64_t size, EdsRef* stream)
{
    SIM_ENTER("CreateMemoryStream");
    if (!stream)
        return code::kInvalidPointer;
    if (size > (uint64_t(1) << 32))
        return code::kInvalidParameter;
    auto object = std::make_unique<Object>();
    object->kind = kStream;
    object->bytes.reserve(static_cast<size_t>(size));
    *stream = Hand(std::move(object));
    return code::kOk;
}

EdsError SimEds::CreateFileStream(const char16_t* path, int32_t, int32_t, EdsRef* stream)
{
    SIM_ENTER("CreateFileStream");
    if (!stream || !path)
        return code::kInvalidPointer;
    auto object = std::make_unique<Object>();
    object->kind = kStream;
    object->filePath = QString::fromUtf16(path).toStdString();
    // Creates the file, or empties an existing one, at once, to find out early whether the path
    // can be written. It closes again on return; Download reopens it by path.
    std::ofstream file(object->filePath, std::ios::binary | std::ios::trunc);
    if (!file)
        return code::kFileIo;
    *stream = Hand(std::move(object));
    return code::kOk;
}

// Copies a whole item into a stream under the lock, then reports progress after the lock is
// released. Partial downloads are refused: size must equal the item's length.
EdsError SimEds::Download(EdsRef item, uint64_t size, EdsRef stream)
{
    EdsProgressCallback progress = nullptr;
    void* context = nullptr;
    {
        SIM_ENTER("Download");
        Object* source = Find(item, kItem);
        Object* target = Find(stream, kStream);
        if (!source || !target)
            return code::kInvalidHandle;
        if (size != source->bytes.size())
            return code::kInvalidParameter;
        if (!target->filePath.empty()) {
            std::ofstream file(target->filePath, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(source->bytes.data()), static_cast<std::streamsize>(size));
            if (!file)
                return code::kFileIo;
        }
        // Kept in memory for file streams too, so GetLength, Seek and GetPointer work alike on
        // both sorts of stream.
        target->bytes = source->bytes;
        // Left at the end, as after writing, so a reader must Seek to the beginning before
        // GetPointer.
        target->position = target->bytes.size();
        // Copied out while the lock is held, because the stream may be changed or released by the
        // time the callback runs.
        progress = target->progress;
        context = target->progressContext;
    }
    // Progress arrives on the downloading thread, outside the lock.
    if (progress) {
        bool cancel = false;
        // Reports 40 and 80, then 100 below. The data is already copied, so setting cancel only
        // skips the remaining steps before 100 and does not change the result.
        for (uint32_t percent = 40; percent < 100 && !cancel; percent += 40)
            progress(percent, context, &cancel);
        progress(100, context, &cancel);
    }
    return code::kOk;
}

EdsError SimEds::DownloadComplete(EdsRef item)
{
    SIM_ENTER("DownloadComplete");
    return Find(item, kItem) ? code::kOk : code::kInvalidHandle;
}

EdsError SimEds::GetLength(EdsRef stream, uint64_t* length)
{
    SIM_ENTER("GetLength");
    const Object* object = Find(stream, kStream);
    if (!object)
        return code::kInvalidHandle;
    if (!length)
        return code::kInvalidPointer;
    *length = object->bytes.size();
    return code::kOk;
}

EdsError SimEds::Seek(EdsRef stream, int64_t offset, int32_t origin)
{
    SIM_ENTER("Seek");
    Object* object = Find(stream, kStream);
    if (!object)
        return code::kInvalidHandle;
    const int64_t base = origin == 1 ? 0 : origin == 2 ? static_cast<int64_t>(object->bytes.size())
                                                       : static_cast<int64_t>(object->position);
    // A target from 0 up to and including the length is allowed. In a 100-byte stream, offset -10
    // from the end gives 90, while offset 1 from the end gives 101 and is refused with the
    // position unchanged.
    const int64_t target = base + offset;
    if (target < 0 || target > static_cast<int64_t>(object->bytes.size()))
        return code::kInvalidParameter;
    object->position = static_cast<uint64_t>(target);
    return code::kOk;
}

// Gives the address at the current position, not at the start of the data. It points into the
// stream's own buffer and dies when the stream is released or filled by another download.
EdsError SimEds::GetPointer(EdsRef stream, const void** pointer)
{
    SIM_ENTER("GetPointer");
    const Object* object = Find(stream, kStream);
    if (!object)
        return code::kInvalidHandle;
    if (!pointer)
        return code::kInvalidPointer;
    *pointer = object->bytes.data() + object->position;
    return code::kOk;
}

EdsError SimEds::SetProgressCallback(EdsRef stream, EdsProgressCallback callback, int32_t, void* context)
{
    SIM_ENTER("SetProgressCallback");
    Object* object = Find(stream, kStream);
    if (!object)
        return code::kInvalidHandle;
    // One callback per stream: a new one replaces the old, and null turns reports off. The context
    // must stay valid as long as downloads into this stream may report.
    object->progress = callback;
    object->progressContext = context;
    return code::kOk;
}

EdsError SimEds::CreateEvfImageRef(EdsRef stream, EdsRef* image)
{
    SIM_ENTER("CreateEvfImageRef");
    if (!Find(stream, kStream))
        return code::kInvalidHandle;
    if (!image)
        return code::kInvalidPointer;
    auto object = std::make_unique<Object>();
    object->kind = kEvfImage;
    object->stream = stream;
    *image = Hand(std::move(object));
    return code::kOk;
}

// Renders a fresh frame into the stream that the image was created on, replacing the previous
// frame. It needs an open session and, like Download, leaves the position at the end.
EdsError SimEds::DownloadEvfImage(EdsRef camera, EdsRef image)
{
    SIM_ENTER("DownloadEvfImage");
    EdsError error = code::kOk;
    CameraState* state = CameraOf(camera, error);
    if (!state)
        return error;
    const Object* evf = Find(image, kEvfImage);
    Object* stream = evf ? Find(evf->stream, kStream) : nullptr;
    if (!stream)
        return code::kInvalidHandle;
    if (!state->sessionOpen)
        return code::kSessionNotOpen;
    stream->bytes = MakePicture(*state, false);
    stream->position = stream->bytes.size();
    return code::kOk;
}

// The event filter is ignored, here and in the two setters below: a camera has one handler per
// group, which gets all events of that group, and a null handler removes it.
EdsError SimEds::SetPropertyEventHandler(EdsRef camera, uint32_t, EdsPropertyEventHandler handler, void* context)
{
    SIM_ENTER("SetPropertyEventHandler");
    EdsError error = code::kOk;
    CameraState* state = CameraOf(camera, error);
    if (!state)
        return error;
    state->propertyHandler = handler;
    state->propertyContext = context;
    return code::kOk;
}

EdsError SimEds::SetObjectEventHandler(EdsRef camera, uint32_t, EdsObjectEventHandler handler, void* context)
{
    SIM_ENTER("SetObjectEventHandler");
    EdsError error = code::kOk;
    CameraState* state = CameraOf(camera, error);
    if (!state)
        return error;
    state->objectHandler = handler;
    state->objectContext = context;
    return code::kOk;
}

EdsError SimEds::SetCameraStateEventHandler(EdsRef camera, uint32_t, EdsStateEventHandler handler, void* context)
{
    SIM_ENTER("SetCameraStateEventHandler");
    EdsError error = code::kOk;
    CameraState* state = CameraOf(camera, error);
    if (!state)
        return error;
    state->stateHandler = handler;
    state->stateContext = context;
    return code::kOk;
}

// Moves the waiting events out under the lock, then calls the handlers without it, camera by
// camera in list order. Events that a handler causes wait for the next call. Like Release, this
// call is logged but takes no planted faults.
EdsError SimEds::GetEvent(EdsRef camera)
{
    std::vector<CameraState::Pending> due;
    std::vector<CameraState*> from;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_calls.emplace_back("GetEvent");
        // Uses Find rather than CameraOf, so an unplugged camera can still deliver its shutdown
        // event.
        const Object* only = camera ? Find(camera, kCamera) : nullptr;
        if (camera && !only)
            return code::kInvalidHandle;
        for (size_t i = 0; i < m_cameras.size(); ++i) {
            if (only && static_cast<int>(i) != only->cameraIndex)
                continue;
            CameraState& state = *m_cameras[i];
            while (!state.pending.empty()) {
                due.push_back(state.pending.front());
                // A bare pointer stays good after the lock is released because the camera states
                // live in m_cameras until the simulator is destroyed.
                from.push_back(&state);
                state.pending.pop_front();
            }
        }
    }
    // Handlers run without the lock: they call back into the SDK.
    for (size_t i = 0; i < due.size(); ++i) {
        const CameraState::Pending& event = due[i];
        CameraState& state = *from[i];
        // Property and state events without a handler are dropped; only object events hold
        // something that must be released.
        if (event.group == event::kPropertyAll && state.propertyHandler)
            state.propertyHandler(event.event, event.parameter, 0, state.propertyContext);
        else if (event.group == event::kStateAll && state.stateHandler)
            state.stateHandler(event.event, event.parameter, state.stateContext);
        else if (event.group == event::kObjectAll) {
            if (state.objectHandler)
                state.objectHandler(event.event, event.item, state.objectContext);
            else
                Release(event.item); // nobody takes it
        }
    }
    return code::kOk;
}

// Plants a failure for the named call. With ms above 0 it lasts that long from now and calls is
// ignored; otherwise it fails the next calls uses. Several faults for one call may be planted
// together.
void SimEds::AddFault(const std::string& call, EdsError code, int calls, int64_t ms)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Fault fault{code, calls, std::chrono::steady_clock::now() + std::chrono::milliseconds(ms), ms > 0};
    m_faults.emplace(call, fault);
}

void SimEds::ClearFaults()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_faults.clear();
}

// Changes a value as if on the camera body: no session is needed, an id not yet in the profile is
// added, and PropertyWrites does not record it. The change event waits for GetEvent; an index out
// of range is ignored.
void SimEds::TurnDial(int cameraIndex, uint32_t id, int32_t value)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (cameraIndex < 0 || static_cast<size_t>(cameraIndex) >= m_cameras.size())
        return;
    CameraState& state = *m_cameras[static_cast<size_t>(cameraIndex)];
    state.profile.values[id] = value;
    state.pending.push_back({event::kPropertyAll, event::kPropertyChanged, id, nullptr});
}

void SimEds::Unplug(int cameraIndex)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (cameraIndex < 0 || static_cast<size_t>(cameraIndex) >= m_cameras.size())
        return;
    CameraState& state = *m_cameras[static_cast<size_t>(cameraIndex)];
    // Queued behind events already waiting, so those are delivered before the shutdown. From here
    // on, calls that go through CameraOf answer kCommDisconnected.
    state.pending.push_back({event::kStateAll, event::kStateShutdown, 0, nullptr});
    state.unplugged = true;
}

std::vector<std::pair<uint32_t, int32_t>> SimEds::PropertyWrites() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_writes;
}

// A copy of the calls in order, including those that a planted fault made fail.
std::vector<std::string> SimEds::CallLog() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_calls;
}

// Counts objects, not references: a camera handle held twice counts once. Items still waiting in a
// queue count too.
int SimEds::LiveHandles() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_objects.size());
}

// MakePicture calls this with the lock already held, which is one reason the mutex must be
// recursive. An index out of range gives 0.
double SimEds::AngleNow(int cameraIndex) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (cameraIndex < 0 || static_cast<size_t>(cameraIndex) >= m_cameras.size())
        return 0.0;
    const SimCamera& profile = m_cameras[static_cast<size_t>(cameraIndex)]->profile;
    return SceneAngle(profile.angleFile, profile.degreesPerSecond, m_start).value;
}

// Samples the scene angle, either from a constant speed or from a text file that is read anew each
// time. It works on its arguments alone and takes no lock, so a movie can call it while another
// call holds the simulator's.
SimMovie::SceneSample SimEds::SceneAngle(const std::string& angleFile, double degreesPerSecond,
                                        std::chrono::steady_clock::time_point start)
{
    using namespace std::chrono;
    SimMovie::SceneSample sample;
    sample.at = steady_clock::now();
    if (angleFile.empty()) {
        // 2.5 seconds after start at 10 degrees a second gives 25. The angle grows without
        // wrapping at 360.
        sample.value = duration<double>(sample.at - start).count() * degreesPerSecond;
        return sample;
    }
    // "<angle> [<seconds on the monotonic clock when the table held it>
    // [<degrees a second from then>]]": the stamp places the angle however
    // late this reads it.
    std::ifstream file(angleFile);
    double angle = 0.0;
    // A file that is missing or does not begin with a number gives the sample's default value,
    // stamped with the present time.
    if (!(file >> angle))
        return sample;
    sample.value = angle;
    double seconds = 0.0;
    if (file >> seconds && seconds > 0.0) {
        // The stamp counts seconds from steady_clock's own epoch, so whoever writes the file must
        // use that same clock.
        const steady_clock::time_point held(duration_cast<steady_clock::duration>(duration<double>(seconds)));
        // A stamp ahead of now is ignored, so a sample is never dated in the future. For "12.5
        // 1000 6" read at 1000.2, the sample is 12.5 degrees, held at 1000, turning at 6 degrees a
        // second.
        if (held <= sample.at)
            sample.at = held;
        // Read only after a positive stamp, as a rate means nothing without the moment it starts
        // from.
        double rate = 0.0;
        if (file >> rate)
            sample.ratePerSecond = rate;
    }
    return sample;
}

} // namespace sdk
} // namespace canon
