/*
 * Keeps, for each client socket, the devices that client announced, their latest frame parts and
 * frame infos, and routes incoming parts into those buffers or into the current recording and its
 * file. MergeDevices creates the records; the part kind set on a record then decides where its
 * next bytes go. Most methods take the one table lock through Hold, while FindQuiet, FindDevice,
 * FindAnywhere and the size helpers take none and rely on the caller's Hold. For a recording the
 * order is SetRecording, SetTimelineOrder until each device's length is in, which opens the file,
 * then ReleaseRecording as often to finish it.
 */
#include "Sources/Utils/Network/Tables/ServerDeviceTable.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/FileStream/RecReadWriteVideoRef.h"
#include "Sources/Utils/FileStream/RecVideoFile.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/Command/Packets/PacketFormat.h"
#include "recorder/RecVideo.h"

#include <QString>

#include <algorithm>
#include <cstring>

namespace {

// The device kind whose parts are measured by the bytes stored, since width times height says
// nothing about their length here; the other kinds are measured from their frame info.
constexpr std::int32_t kCanonKind = 2;

// Serials cross to the device manager and the recording as std::string; the copy ends at the first
// zero byte.
std::string ToStd(const BiString& text)
{
    return std::string(text.CStr());
}

} // namespace

// The table's lock for one scope (the slow form: callers come from several
// threads and hold it briefly).
class ServerDeviceTable::Hold
{
public:
    // Blocks until the lock is free, so a Hold in scope means the table is owned by this thread.
    explicit Hold(CriticalLock& lock)
        : m_lock(lock)
    {
        m_lock.LockSlow();
    }
    // Unlocking in the destructor covers the many early returns below without a call at each.
    ~Hold() { m_lock.Unlock(); }

private:
    CriticalLock& m_lock;
};

ServerDeviceTable::ServerDeviceTable() = default;

// A file still being written is closed while the recording file object the writer was built on is
// still alive.
ServerDeviceTable::~ServerDeviceTable()
{
    if (m_writer)
        m_writer->CloseWrite();
}

// The lookup for callers to whom a missing device is a normal answer: null for an unknown socket
// or serial, with nothing logged. The caller must hold the lock.
ServerDeviceRecord* ServerDeviceTable::FindQuiet(QTcpSocket* socket, const BiString& serial)
{
    auto it = m_devicesBySocket.find(socket);
    return it == m_devicesBySocket.end() ? nullptr : it->second->Find(serial);
}

// Logs only when the socket is known but lacks the serial; an unknown socket gives null silently.
// The pointer refers to a record owned by the socket's list, so use it only under the caller's
// lock: MergeDevices and TakeDevicesOfSocket can remove the record.
ServerDeviceRecord* ServerDeviceTable::FindDevice(QTcpSocket* socket, const BiString& serial)
{
    auto it = m_devicesBySocket.find(socket);
    if (it == m_devicesBySocket.end())
        return nullptr;
    ServerDeviceRecord* record = it->second->Find(serial);
    if (!record)
        LogHub::Log(QStringLiteral("Error: No socket with serialNumber %1 ").arg(QString::fromLatin1(serial.CStr())),
                    false);
    return record;
}

// Searches the lists of all sockets and takes the first match, so if two clients announce the same
// serial, the map's order decides which record is answered.
ServerDeviceRecord* ServerDeviceTable::FindAnywhere(const BiString& serial)
{
    for (auto& entry : m_devicesBySocket) {
        if (ServerDeviceRecord* record = entry.second->Find(serial))
            return record;
    }
    return nullptr;
}

// Brings a socket's list in line with a fresh report while keeping the records of devices already
// known, with their stage and buffers. A first report creates the list and answers true even when
// it is empty; a later one answers true only if it names a device.
bool ServerDeviceTable::MergeDevices(QTcpSocket* socket, const BiVector<std::int32_t>& kinds,
                                     const BiVector<BiString>& serials)
{
    Hold hold(m_lock);
    const std::int32_t reported = serials.Count();
    auto it = m_devicesBySocket.find(socket);
    if (it == m_devicesBySocket.end()) {
        m_devicesBySocket[socket] = std::make_unique<ClientDeviceList>(reported, serials, kinds);
        return true;
    }
    ClientDeviceList& list = *it->second;
    for (std::int32_t i = 0; i < reported; ++i) {
        // A serial without a matching kind entry is added with kind -1, the same value DeviceKind
        // gives for an unknown device.
        if (!list.Find(serials[i]))
            list.Add(serials[i], i < kinds.Count() ? kinds[i] : -1);
    }
    // Every reported serial is in the list by now, so a longer list must hold devices that were
    // not reported. With A, B known and B, C reported, adding C gives three against two, and A
    // goes.
    if (list.Count() > reported) {
        // Runs from the end so that a removal shifts only entries already checked.
        for (std::int32_t i = list.Count() - 1; i >= 0; --i) {
            bool listed = false;
            for (std::int32_t j = 0; j < reported && !listed; ++j)
                listed = list.At(i)->serial == serials[j];
            if (!listed)
                list.RemoveAt(i);
        }
    }
    return reported > 0;
}

// Ends a socket's stay in the table: its records and its video head state go, and the serials are
// returned so the caller can still tell which devices left. Picture buffers handed out earlier
// live on through their shared pointers.
ServerDeviceTable::SerialList ServerDeviceTable::TakeDevicesOfSocket(QTcpSocket* socket)
{
    Hold hold(m_lock);
    SerialList serials;
    auto it = m_devicesBySocket.find(socket);
    if (it != m_devicesBySocket.end()) {
        // The serials are copied before the erase below destroys the records they are read from.
        for (std::int32_t i = 0; i < it->second->Count(); ++i)
            serials.push_back(ToStd(it->second->At(i)->serial));
        m_devicesBySocket.erase(it);
    }
    m_videoHeadStates.erase(socket);
    return serials;
}

ServerDeviceTable::SerialList ServerDeviceTable::SerialsOfSocket(QTcpSocket* socket)
{
    Hold hold(m_lock);
    SerialList serials;
    auto it = m_devicesBySocket.find(socket);
    if (it != m_devicesBySocket.end()) {
        for (std::int32_t i = 0; i < it->second->Count(); ++i)
            serials.push_back(ToStd(it->second->At(i)->serial));
    }
    return serials;
}

bool ServerDeviceTable::HasDevices(QTcpSocket* socket)
{
    Hold hold(m_lock);
    auto it = m_devicesBySocket.find(socket);
    return it != m_devicesBySocket.end() && it->second->Count() > 0;
}

// Goes by the kind the device manager reports for each serial, not by the kind the client
// announced; a serial the manager doesn't know, or a device without info, is passed over.
bool ServerDeviceTable::HasPhotoCamera(QTcpSocket* socket)
{
    Hold hold(m_lock);
    auto it = m_devicesBySocket.find(socket);
    if (it == m_devicesBySocket.end())
        return false;
    for (std::int32_t i = 0; i < it->second->Count(); ++i) {
        IRecDevice* device = RecDeviceManager::Instance().FindDeviceBySerial(ToStd(it->second->At(i)->serial));
        if (device && device->GetDeviceInfo() && !IsDepthDeviceKind(device->GetDeviceInfo()->Kind()))
            return true;
    }
    return false;
}

// A serial announced by two sockets counts twice.
int ServerDeviceTable::DeviceCount()
{
    Hold hold(m_lock);
    int count = 0;
    for (auto& entry : m_devicesBySocket)
        count += entry.second->Count();
    return count;
}

QTcpSocket* ServerDeviceTable::SocketOfSerial(const BiString& serial)
{
    Hold hold(m_lock);
    for (auto& entry : m_devicesBySocket) {
        if (entry.second->Find(serial))
            return entry.first;
    }
    return nullptr;
}

std::int32_t ServerDeviceTable::DeviceKind(const BiString& serial)
{
    Hold hold(m_lock);
    ServerDeviceRecord* record = FindAnywhere(serial);
    return record ? record->kind : -1;
}

// An unknown serial answers stage 0, so the result alone doesn't tell a missing device from one at
// stage 0.
std::int32_t ServerDeviceTable::GetStage(const BiString& serial)
{
    Hold hold(m_lock);
    ServerDeviceRecord* record = FindAnywhere(serial);
    return record ? record->stage : 0;
}

// Changes the first record found under any socket; the overload with a socket is the exact one
// when several clients may share a serial.
void ServerDeviceTable::SetStage(const BiString& serial, std::int32_t value)
{
    Hold hold(m_lock);
    if (ServerDeviceRecord* record = FindAnywhere(serial))
        record->stage = value;
}

void ServerDeviceTable::SetStage(QTcpSocket* socket, const BiString& serial, std::int32_t value)
{
    Hold hold(m_lock);
    if (ServerDeviceRecord* record = FindDevice(socket, serial))
        record->stage = value;
}

std::int32_t ServerDeviceTable::RecordKind(QTcpSocket* socket, const BiString& serial)
{
    Hold hold(m_lock);
    ServerDeviceRecord* record = FindDevice(socket, serial);
    return record ? record->partKind : 0;
}

// Must be set before the bytes of a part arrive: WriteFramePart, CopyToShot and StoreRecordedPart
// take no part argument and choose their target by this value.
void ServerDeviceTable::SetRecordKind(QTcpSocket* socket, const BiString& serial, std::int32_t value)
{
    Hold hold(m_lock);
    if (ServerDeviceRecord* record = FindDevice(socket, serial))
        record->partKind = value;
}

bool ServerDeviceTable::IsNew(QTcpSocket* socket, const BiString& serial)
{
    Hold hold(m_lock);
    ServerDeviceRecord* record = FindDevice(socket, serial);
    return record && record->isNew;
}

void ServerDeviceTable::SetNew(QTcpSocket* socket, const BiString& serial, bool value)
{
    Hold hold(m_lock);
    if (ServerDeviceRecord* record = FindDevice(socket, serial))
        record->isNew = value;
}

// Uses the quiet lookup, so asking about a device that isn't there leaves no error in the log.
bool ServerDeviceTable::HasDevice(QTcpSocket* socket, const BiString& serial)
{
    Hold hold(m_lock);
    return FindQuiet(socket, serial) != nullptr;
}

// Hands out a shared pointer, so the bytes outlive the record for whoever holds it. It is still
// the record's own vector: WriteFramePart changes it in place, whereas CopyToShot swaps in a new
// one.
PartBuffer ServerDeviceTable::Buffer(QTcpSocket* socket, const BiString& serial, std::int32_t part)
{
    Hold hold(m_lock);
    ServerDeviceRecord* record = FindDevice(socket, serial);
    if (!record)
        return {};
    PartBuffer buffer;
    switch (part) {
    case netpacket::ColorPart: buffer = record->colour; break;
    case netpacket::DepthPart: buffer = record->depth; break;
    case netpacket::IRPart: buffer = record->infrared; break;
    case netpacket::PointCloudPart: buffer = record->pointCloud; break;
    default: return {};
    }
    // An empty buffer is answered as null, so callers have one test for "no picture". The record's
    // own pointers are dereferenced unchecked and must therefore never be null.
    return buffer->empty() ? PartBuffer() : buffer;
}

PartBuffer ServerDeviceTable::ColourBuffer(QTcpSocket* socket, const BiString& serial)
{
    return Buffer(socket, serial, netpacket::ColorPart);
}
PartBuffer ServerDeviceTable::DepthBuffer(QTcpSocket* socket, const BiString& serial)
{
    return Buffer(socket, serial, netpacket::DepthPart);
}
PartBuffer ServerDeviceTable::IRBuffer(QTcpSocket* socket, const BiString& serial)
{
    return Buffer(socket, serial, netpacket::IRPart);
}
PartBuffer ServerDeviceTable::PointCloudBuffer(QTcpSocket* socket, const BiString& serial)
{
    return Buffer(socket, serial, netpacket::PointCloudPart);
}

// The size one complete part should have. It is signed and may be zero when the frame info is
// still unset, so callers compare it before allocating.
std::int64_t ServerDeviceTable::PartBytes(const ServerDeviceRecord& record, std::int32_t part)
{
    // Depth is the starting choice, so a part without a case below, the UV part included, is
    // measured as depth.
    const PartBuffer* buffer = &record.depth;
    const RecFrameInfo* info = &record.depthInfo;
    switch (part) {
    case netpacket::ColorPart: buffer = &record.colour; info = &record.colourInfo; break;
    case netpacket::IRPart: buffer = &record.infrared; info = &record.infraredInfo; break;
    case netpacket::PointCloudPart: buffer = &record.pointCloud; info = &record.pointCloudInfo; break;
    default: break;
    }
    if (record.kind == kCanonKind)
        return static_cast<std::int64_t>((*buffer)->size());
    return static_cast<std::int64_t>(GetFrameRowBytes(*info)) * GetResolutionY(*info);
}

// What a part counts against the connection's budget: the larger of the size its frame info
// announces and the bytes really stored. If the info stands for 1000 bytes and 400 are stored, it
// counts 1000, so room promised to an announced frame isn't given away twice.
std::int64_t ServerDeviceTable::HeldPartBytes(const ServerDeviceRecord& record, std::int32_t part)
{
    const PartBuffer* buffer = nullptr;
    const RecFrameInfo* info = nullptr;
    switch (part) {
    case netpacket::ColorPart: buffer = &record.colour; info = &record.colourInfo; break;
    case netpacket::DepthPart: buffer = &record.depth; info = &record.depthInfo; break;
    case netpacket::IRPart: buffer = &record.infrared; info = &record.infraredInfo; break;
    case netpacket::PointCloudPart: buffer = &record.pointCloud; info = &record.pointCloudInfo; break;
    case netpacket::UVPart: return static_cast<std::int64_t>(record.uv->size());
    default: return 0;
    }
    // Both factors are cut off at zero, so a negative one can't lower the sum and two negative
    // ones can't multiply into a positive size.
    std::int64_t announced = 0;
    if (record.kind != kCanonKind)
        announced = std::max<std::int64_t>(0, static_cast<std::int64_t>(GetFrameRowBytes(*info)))
                    * std::max(0, GetResolutionY(*info));
    return std::max(announced, static_cast<std::int64_t>((*buffer)->size()));
}

// Sums all five parts of all the socket's devices. Takes no lock, as its callers already hold it.
std::int64_t ServerDeviceTable::HeldBytes(QTcpSocket* socket)
{
    auto it = m_devicesBySocket.find(socket);
    if (it == m_devicesBySocket.end())
        return 0;
    std::int64_t held = 0;
    for (std::int32_t i = 0; i < it->second->Count(); ++i) {
        for (std::int32_t part : {netpacket::ColorPart, netpacket::DepthPart, netpacket::IRPart,
                                  netpacket::PointCloudPart, netpacket::UVPart})
            held += HeldPartBytes(*it->second->At(i), part);
    }
    return held;
}

bool ServerDeviceTable::FitsBudget(QTcpSocket* socket, const ServerDeviceRecord& record, std::int32_t part,
                                   std::int64_t bytes)
{
    // A part that doesn't grow passes even if the connection is already at its limit. Otherwise
    // the old share is taken out before the new one goes in: with 100 held in total, 20 of it by
    // this part, a request for 50 is tested as 100 - 20 + 50 = 130.
    const std::int64_t current = HeldPartBytes(record, part);
    if (bytes <= current)
        return true;
    return HeldBytes(socket) - current + bytes <= netpacket::kMaxConnectionFrameBytes;
}

// Judges an announced frame size before it is accepted: null means no objection, otherwise the
// text gives the reason. An unknown device raises no objection either.
const char* ServerDeviceTable::FrameInfoRefusal(QTcpSocket* socket, const BiString& serial, std::int32_t part,
                                                std::int32_t width, std::int32_t height, std::int32_t pixelType)
{
    Hold hold(m_lock);
    ServerDeviceRecord* record = FindQuiet(socket, serial);
    if (!record)
        return nullptr;
    if (!netpacket::FitsLargestFrame(record->kind, width, height))
        return "frame info beyond the device's largest frame";
    // The Canon kind announces no byte size, so it counts as 0 and passes the budget test here;
    // its real length is tested when the bytes come in.
    const std::int64_t bytes = record->kind == kCanonKind ? 0
                                                          : static_cast<std::int64_t>(width)
                                                                * netpacket::BytesPerPixel(pixelType) * height;
    if (!FitsBudget(socket, *record, part, bytes))
        return "frame info beyond the connection's buffer budget";
    return nullptr;
}

// Makes room for the part the current frame info describes, so the info must be filled in first.
// It only grows the buffer; a size of zero or less, or one above the payload limit, leaves it as
// it was.
void ServerDeviceTable::AllocBuffer(QTcpSocket* socket, const BiString& serial, std::int32_t part)
{
    Hold hold(m_lock);
    ServerDeviceRecord* record = FindDevice(socket, serial);
    if (!record)
        return;
    const RecFrameInfo* info = nullptr;
    PartBuffer* buffer = nullptr;
    switch (part) {
    case netpacket::ColorPart: buffer = &record->colour; info = &record->colourInfo; break;
    case netpacket::DepthPart: buffer = &record->depth; info = &record->depthInfo; break;
    case netpacket::IRPart: buffer = &record->infrared; info = &record->infraredInfo; break;
    case netpacket::PointCloudPart: buffer = &record->pointCloud; info = &record->pointCloudInfo; break;
    default: return;
    }
    const std::int64_t size = static_cast<std::int64_t>(GetFrameRowBytes(*info)) * GetResolutionY(*info);
    if (size > 0 && size <= netpacket::kMaxPayloadBytes && static_cast<std::int64_t>((*buffer)->size()) < size)
        (*buffer)->resize(static_cast<std::size_t>(size));
}

// Returns a pointer into the record itself, so writing through it changes the sizes that
// PartBytes, HeldPartBytes and AllocBuffer work with. The lock is released on return, and the
// pointer ends with the record.
RecFrameInfo* ServerDeviceTable::ColourInfo(QTcpSocket* socket, const BiString& serial)
{
    Hold hold(m_lock);
    ServerDeviceRecord* record = FindDevice(socket, serial);
    return record ? &record->colourInfo : nullptr;
}
RecFrameInfo* ServerDeviceTable::DepthInfo(QTcpSocket* socket, const BiString& serial)
{
    Hold hold(m_lock);
    ServerDeviceRecord* record = FindDevice(socket, serial);
    return record ? &record->depthInfo : nullptr;
}
RecFrameInfo* ServerDeviceTable::IRInfo(QTcpSocket* socket, const BiString& serial)
{
    Hold hold(m_lock);
    ServerDeviceRecord* record = FindDevice(socket, serial);
    return record ? &record->infraredInfo : nullptr;
}
RecFrameInfo* ServerDeviceTable::PointCloudInfo(QTcpSocket* socket, const BiString& serial)
{
    Hold hold(m_lock);
    ServerDeviceRecord* record = FindDevice(socket, serial);
    return record ? &record->pointCloudInfo : nullptr;
}

// Needs no socket, and answers 0 for an unknown serial.
std::int64_t ServerDeviceTable::FrameBytes(std::int32_t part, const BiString& serial)
{
    Hold hold(m_lock);
    ServerDeviceRecord* record = FindAnywhere(serial);
    return record ? PartBytes(*record, part) : 0;
}

// Writes one piece of a part at its offset; pieces of the same total fill one buffer. With a total
// of 10000, a piece at offset 8000 may hold at most 2000 bytes. False means the sizes are out of
// range or over budget, while true also covers bytes that were ignored for lack of a device or a
// known part kind.
bool ServerDeviceTable::WriteFramePart(QTcpSocket* socket, const BiString& serial, const std::uint8_t* data,
                                       std::int64_t offset, std::int64_t count, std::int64_t total)
{
    if (offset < 0 || count < 0 || total < 0 || total > netpacket::kMaxPayloadBytes || offset + count > total)
        return false;
    Hold hold(m_lock);
    ServerDeviceRecord* record = FindDevice(socket, serial);
    if (!record)
        return true; // nothing to write to: the part is read past
    // A copy of the shared pointer, not of the bytes: resizing and writing through it reach the
    // record's buffer.
    PartBuffer buffer;
    switch (record->partKind) {
    case netpacket::IRPart: buffer = record->infrared; break;
    case netpacket::ColorPart: buffer = record->colour; break;
    case netpacket::DepthPart: buffer = record->depth; break;
    case netpacket::PointCloudPart: buffer = record->pointCloud; break;
    case netpacket::UVPart: buffer = record->uv; break;
    default: return true;
    }
    // The first piece of a part with a new total sets the buffer to exactly that size, smaller
    // ones included; the pieces after it find the size right and keep what is already written.
    if (static_cast<std::int64_t>(buffer->size()) != total) {
        if (!FitsBudget(socket, *record, record->partKind, total))
            return false;
        buffer->resize(static_cast<std::size_t>(total));
    }
    // With a count of zero neither pointer needs to be valid, so the copy is skipped.
    if (count > 0)
        std::memcpy(buffer->data() + offset, data, static_cast<std::size_t>(count));
    return true;
}

// Stores a whole picture at once. Unusable input, an unknown device, a part kind without a case
// (UV among them) and a picture over budget all leave the old picture in place without a word to
// the caller.
void ServerDeviceTable::CopyToShot(QTcpSocket* socket, const BiString& serial, const std::uint8_t* data,
                                   std::int64_t length)
{
    if (!data || length < 0 || length > netpacket::kMaxPayloadBytes)
        return;
    Hold hold(m_lock);
    ServerDeviceRecord* record = FindDevice(socket, serial);
    if (!record)
        return;
    PartBuffer* buffer = nullptr;
    switch (record->partKind) {
    case netpacket::IRPart: buffer = &record->infrared; break;
    case netpacket::ColorPart: buffer = &record->colour; break;
    case netpacket::DepthPart: buffer = &record->depth; break;
    case netpacket::PointCloudPart: buffer = &record->pointCloud; break;
    default: return;
    }
    if (!FitsBudget(socket, *record, record->partKind, length))
        return;
    // A new buffer, so a holder of the old picture keeps it whole.
    *buffer = std::make_shared<std::vector<std::uint8_t>>(data, data + length);
}

// The table keeps a plain pointer and doesn't own the recording, so the recording must outlive its
// use here. Setting the same pointer again leaves an open file untouched.
void ServerDeviceTable::SetRecording(RecVideo* recording)
{
    Hold hold(m_lock);
    if (m_recording != recording) {
        if (m_writer)
            m_writer->CloseWrite();
        // The writer was built on the file object, so it goes first.
        m_writer.reset();
        m_file.reset();
    }
    m_recording = recording;
}

RecVideo* ServerDeviceTable::Recording()
{
    Hold hold(m_lock);
    return m_recording;
}

// Puts one piece of a part into the timeline of the current recording. False means bad ranges or a
// piece that doesn't fit; without a recording, a record or a timeline for the serial the piece is
// dropped and the answer is still true.
bool ServerDeviceTable::StoreRecordedPart(QTcpSocket* socket, const BiString& serial, const std::uint8_t* data,
                                          std::int64_t offset, std::int64_t count, std::int32_t frameIndex,
                                          std::int64_t total, bool recording)
{
    if (offset < 0 || count < 0 || total < 0 || total > netpacket::kMaxPayloadBytes || offset + count > total
        || frameIndex < 0)
        return false;
    ProgressReporter report;
    int received = 0;
    int expected = 0;
    bool stored = true;
    {
        Hold hold(m_lock);
        if (!m_recording)
            return true;
        const int deviceIndex = m_recording->FindDeviceIndex(ToStd(serial));
        ServerDeviceRecord* record = FindDevice(socket, serial);
        if (recording) {
            // A frame counts once its last piece is in, for example offset 2000 plus 1000 bytes of
            // a total of 3000. Only infrared and colour count here, so the depth and point cloud
            // that belong to the same frame don't add to the progress.
            bool frameArrived = offset + count == total && record
                                && (record->partKind == netpacket::IRPart || record->partKind == netpacket::ColorPart);
            if (!frameArrived && deviceIndex >= 0 && deviceIndex < m_recording->GetTimelineCount()) {
                const RecTimeline& line = m_recording->GetTimeline(deviceIndex);
                frameArrived = line.FrameSetCount() > 0 && !line.GetFrameSet(0)->HasColor();
            }
            if (frameArrived) {
                ++m_receivedFrames;
                // The first counted frame only works out the total from the timelines; reports
                // start with the next. With 3 frames expected the reporter sees 2 of 3, then 3 of
                // 3, and both counters return to zero for the next run.
                if (m_totalFrames == 0) {
                    for (int i = 0; i < m_recording->GetTimelineCount(); ++i)
                        m_totalFrames += m_recording->GetTimeline(i).mFramesCount;
                } else {
                    // Copied out under the lock because the call itself comes after the lock is
                    // released.
                    report = m_progress;
                    received = m_receivedFrames;
                    expected = m_totalFrames;
                    if (m_receivedFrames == m_totalFrames)
                        m_receivedFrames = m_totalFrames = 0;
                }
            }
            // While recording, every part goes to the first frame set, whatever index was sent.
            frameIndex = 0;
        }
        if (record && deviceIndex >= 0 && deviceIndex < m_recording->GetTimelineCount()) {
            RecTimeline& line = m_recording->GetTimeline(deviceIndex);
            // The timeline grows by one fixed step per call, not up to the index asked for; an
            // index beyond that step is refused just below, so a wild index can't make it allocate
            // without bound.
            if (line.FrameSetCount() < frameIndex + 1) {
                for (int i = 0; i < netpacket::kTimeLineExtension; ++i)
                    line.AddEmptyFrameSet(0);
            }
            if (frameIndex >= line.FrameSetCount()) {
                stored = false;
            } else {
                RecFrameSet& set = *line.GetFrameSet(frameIndex);
                RecFrameData* target = nullptr;
                const RecFrameInfo* info = nullptr;
                switch (record->partKind) {
                // Infrared shares the colour slot of the frame set; only the frame info copied
                // with it differs.
                case netpacket::IRPart: target = &set.color; info = &record->infraredInfo; break;
                case netpacket::ColorPart: target = &set.color; info = &record->colourInfo; break;
                case netpacket::DepthPart: target = &set.depth; info = &record->depthInfo; break;
                case netpacket::PointCloudPart: target = &set.pointCloud; info = &record->pointCloudInfo; break;
                default: break;
                }
                if (target) {
                    // The first piece allocates the whole part, zero-filled, and later ones only
                    // copy into it. The larger size wins: if the frame info gives 1000 bytes and
                    // the sender announces 1200, 1200 are reserved.
                    if (!target->HasData()) {
                        std::int64_t size = PartBytes(*record, record->partKind);
                        if (size < total)
                            size = total;
                        target->info.Assign(*info);
                        target->bytes.assign(static_cast<std::size_t>(size), 0);
                    }
                    // A later piece may announce a larger total than the first did; it is checked
                    // against the bytes really reserved and never enlarges them.
                    if (offset + count > static_cast<std::int64_t>(target->bytes.size()))
                        stored = false;
                    else if (count > 0)
                        std::memcpy(target->bytes.data() + offset, data, static_cast<std::size_t>(count));
                }
            }
        }
    }
    // Called outside the lock, so a slow reporter doesn't hold up other threads and it may call
    // the table itself.
    if (report)
        report(received, expected);
    return stored;
}

// Fills the time list of one device's timeline piece by piece. The piece with start 0 sets the
// size: with newSize 500 it may bring entries 0 to 199, and the next, starting at 200, the
// remaining 300. A piece reaching past the end is refused whole, before anything is written.
bool ServerDeviceTable::SetVideoIndexes(QTcpSocket* socket, const BiString& serial, const std::int32_t* entries,
                                        std::int64_t start, std::int64_t count, std::int64_t newSize)
{
    if (start < 0 || count < 0 || newSize < 0 || newSize > netpacket::kMaxTimeLineEntries)
        return false;
    Hold hold(m_lock);
    if (!m_recording || !FindDevice(socket, serial))
        return true;
    const int deviceIndex = m_recording->FindDeviceIndex(ToStd(serial));
    if (deviceIndex < 0 || deviceIndex >= m_recording->GetTimelineCount())
        return true;
    std::vector<std::int32_t>& times = m_recording->GetTimeline(deviceIndex).mTimes;
    if (start == 0 && newSize != 0 && newSize != static_cast<std::int64_t>(times.size()))
        times.resize(static_cast<std::size_t>(newSize), 0);
    if (start + count > static_cast<std::int64_t>(times.size()))
        return false;
    for (std::int64_t i = 0; i < count; ++i)
        times[static_cast<std::size_t>(start + i)] = entries[i];
    return true;
}

// Collects the frame count of each device, possibly over several calls, and opens the recording
// file when as many lengths as timelines have come in. With three timelines, a call with one
// length only stores it, and a second call with two opens the file.
void ServerDeviceTable::SetTimelineOrder(const BiVector<BiString>& serials, const BiVector<std::int32_t>& lengths)
{
    Hold hold(m_lock);
    if (!m_recording)
        return;
    const int devices = m_recording->GetTimelineCount();
    if (m_timelineLengths.Count() < devices)
        m_timelineLengths.Resize(devices);
    // Pairs end at the shorter list. A serial without a timeline stores nothing but still counts
    // as received.
    for (std::int32_t i = 0; i < serials.Count() && i < lengths.Count(); ++i) {
        const int index = m_recording->FindDeviceIndex(ToStd(serials[i]));
        if (index >= 0 && index < m_timelineLengths.Count())
            m_timelineLengths[index] = lengths[i];
        ++m_lengthsReceived;
    }
    if (m_lengthsReceived != devices)
        return;
    // The frame counts go into the recording before the file object is built from it and the
    // header is written.
    for (int i = 0; i < devices && i < m_timelineLengths.Count(); ++i)
        m_recording->GetTimeline(i).mFramesCount = m_timelineLengths[i];
    if (m_writer)
        m_writer->CloseWrite();
    m_file = std::make_unique<RecVideoFile>(*m_recording);
    m_writer = std::make_unique<RecReadWriteVideoRef>(*m_file, nullptr);
    const std::string name = m_recording->mFilePath;
    if (!m_writer->OpenWrite(BiString(name.c_str())) || !m_writer->WriteHeader()) {
        LogHub::Log(QStringLiteral("Can't open the recording file %1").arg(QString::fromStdString(name)), false);
        // On failure nothing half open remains, so a writer that exists after this method is one
        // whose header was written.
        m_writer.reset();
        m_file.reset();
    }
}

// The counterpart of SetTimelineOrder: each call takes back one received length, and the one that
// reaches zero finishes the file. Calls beyond that do nothing.
void ServerDeviceTable::ReleaseRecording()
{
    Hold hold(m_lock);
    if (m_lengthsReceived <= 0)
        return;
    --m_lengthsReceived;
    if (m_lengthsReceived != 0)
        return;
    if (m_writer) {
        // The index has to be written while the file is still open.
        m_writer->WriteIndex();
        m_writer->CloseWrite();
    }
    m_writer.reset();
    m_file.reset();
    // SetTimelineOrder only ever enlarges this list, so it is emptied here to keep old lengths out
    // of the next recording.
    BiVector<std::int32_t> fresh(0, 10);
    m_timelineLengths.Swap(fresh);
}

bool ServerDeviceTable::IsWriterOpen()
{
    Hold hold(m_lock);
    return m_writer != nullptr;
}

// The frame set belongs to the recording, not to this table; null without a recording, a timeline
// for the serial or a frame set in it.
RecFrameSet* ServerDeviceTable::LastFrameSet(const BiString& serial)
{
    Hold hold(m_lock);
    if (!m_recording)
        return nullptr;
    const int index = m_recording->FindDeviceIndex(ToStd(serial));
    if (index < 0 || index >= m_recording->GetTimelineCount())
        return nullptr;
    const RecTimeline& line = m_recording->GetTimeline(index);
    return line.FrameSetCount() > 0 ? line.GetFrameSet(line.FrameSetCount() - 1) : nullptr;
}

// Creates a fresh state on the first request for a socket, so there is no "not found". The entry
// lasts until ClearVideoHeadState or TakeDevicesOfSocket removes it, and the reference must not be
// used after that.
VideoHeadState& ServerDeviceTable::GetVideoHeadState(QTcpSocket* socket)
{
    Hold hold(m_lock);
    return m_videoHeadStates[socket];
}

void ServerDeviceTable::ClearVideoHeadState(QTcpSocket* socket)
{
    Hold hold(m_lock);
    m_videoHeadStates.erase(socket);
}

// Appends the device's next frame straight to the open file, so it answers false before
// SetTimelineOrder has opened one and after ReleaseRecording has finished it. The lock is held
// during the write, which keeps the writer from being closed meanwhile.
bool ServerDeviceTable::CanonShot(const BiString& serial)
{
    Hold hold(m_lock);
    IRecDevice* device = RecDeviceManager::Instance().FindDeviceBySerial(ToStd(serial));
    if (!device || !m_writer)
        return false;
    return m_writer->WriteNextDeviceFrame(*device);
}

// StoreRecordedPart calls its own copy, so a report already under way may still reach the old
// reporter after this returns. An empty reporter turns the reports off.
void ServerDeviceTable::SetProgressReporter(ProgressReporter reporter)
{
    Hold hold(m_lock);
    m_progress = std::move(reporter);
}
