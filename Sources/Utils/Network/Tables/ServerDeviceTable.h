#pragma once

#include "Sources/Utils/Network/Command/Packets/ClientDeviceList.h"
#include "Sources/Utils/Threads/CriticalLock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QTcpSocket;
class RecFrameSet;
class RecReadWriteVideoRef;
class RecVideo;
class RecVideoFile;

// A node's HeadVideo record as it arrives: the device count, then per
// device its time-line length, serial length and serial. `cursor` counts
// the values read so far, so a record resumes exactly where it stopped.
struct VideoHeadState
{
    std::int32_t deviceCount = 0;
    BiVector<std::int32_t> timeLineLengths{0, 1};
    BiVector<std::int32_t> serialLengths{0, 1};
    BiVector<BiString> serials{0, 1};
    std::int32_t cursor = 0;
};

// The server's picture of the capture nodes' devices: per client socket
// the devices its node reported, each with its frame infos, the buffers of
// its latest frame parts, its new mark, the part now arriving and its stage;
// during a recording the target into whose time lines the nodes' video
// frames go and the writer of its file. Every operation takes the table's
// lock; pointers handed out (frame infos) stay valid until the socket's
// devices are taken. A lookup that finds nothing answers its default.
class ServerDeviceTable
{
public:
    using SerialList = std::vector<std::string>;
    // (received frames, total frames) of a recording read back.
    using ProgressReporter = std::function<void(int, int)>;

    ServerDeviceTable();
    ~ServerDeviceTable();
    ServerDeviceTable(const ServerDeviceTable&) = delete;
    ServerDeviceTable& operator=(const ServerDeviceTable&) = delete;

    bool MergeDevices(QTcpSocket* socket, const BiVector<std::int32_t>& kinds, const BiVector<BiString>& serials);
    SerialList TakeDevicesOfSocket(QTcpSocket* socket);
    SerialList SerialsOfSocket(QTcpSocket* socket);
    bool HasDevices(QTcpSocket* socket);
    bool HasPhotoCamera(QTcpSocket* socket);
    int DeviceCount();
    QTcpSocket* SocketOfSerial(const BiString& serial);
    std::int32_t DeviceKind(const BiString& serial);
    std::int32_t GetStage(const BiString& serial);
    void SetStage(const BiString& serial, std::int32_t value);
    void SetStage(QTcpSocket* socket, const BiString& serial, std::int32_t value);
    std::int32_t RecordKind(QTcpSocket* socket, const BiString& serial);
    void SetRecordKind(QTcpSocket* socket, const BiString& serial, std::int32_t value);
    bool IsNew(QTcpSocket* socket, const BiString& serial);
    void SetNew(QTcpSocket* socket, const BiString& serial, bool value);
    // Whether the socket's list holds the serial (no log line when not).
    bool HasDevice(QTcpSocket* socket, const BiString& serial);

    // Empty handles when the record is missing or the buffer empty.
    PartBuffer ColourBuffer(QTcpSocket* socket, const BiString& serial);
    PartBuffer DepthBuffer(QTcpSocket* socket, const BiString& serial);
    PartBuffer IRBuffer(QTcpSocket* socket, const BiString& serial);
    PartBuffer PointCloudBuffer(QTcpSocket* socket, const BiString& serial);
    // Grows the part's buffer to its frame info's row bytes x height.
    // part: a FramePart code (1 IR, 2 colour, 3 depth, 5 point cloud).
    void AllocBuffer(QTcpSocket* socket, const BiString& serial, std::int32_t part);

    // Null when a frame info of width x height x pixel type for the part
    // (a FramePart code) may be taken in; otherwise what is wrong with it:
    // a frame larger than any the serial's kind of device makes, or one
    // that would take the socket's frame buffers past their budget.
    const char* FrameInfoRefusal(QTcpSocket* socket, const BiString& serial, std::int32_t part, std::int32_t width,
                                 std::int32_t height, std::int32_t pixelType);

    RecFrameInfo* ColourInfo(QTcpSocket* socket, const BiString& serial);
    RecFrameInfo* DepthInfo(QTcpSocket* socket, const BiString& serial);
    RecFrameInfo* IRInfo(QTcpSocket* socket, const BiString& serial);
    RecFrameInfo* PointCloudInfo(QTcpSocket* socket, const BiString& serial);
    // The byte size of a part (2 colour, 1 IR, 5 point cloud, any other
    // depth): a Canon camera's stored length, otherwise row bytes x height.
    std::int64_t FrameBytes(std::int32_t part, const BiString& serial);

    // Copies count bytes to offset of the buffer of the record's current
    // part, first resized to total when its length differs. False, nothing
    // written, for a range outside total or a total that would take the
    // socket's frame buffers past their budget.
    bool WriteFramePart(QTcpSocket* socket, const BiString& serial, const std::uint8_t* data, std::int64_t offset,
                        std::int64_t count, std::int64_t total);
    void CopyToShot(QTcpSocket* socket, const BiString& serial, const std::uint8_t* data, std::int64_t length);

    void SetRecording(RecVideo* recording);
    RecVideo* Recording();
    // One chunk of a recorded part of a node. False, nothing written, for a
    // frame index beyond the time line once it was extended, or a range
    // outside total.
    bool StoreRecordedPart(QTcpSocket* socket, const BiString& serial, const std::uint8_t* data,
                           std::int64_t offset, std::int64_t count, std::int32_t frameIndex, std::int64_t total,
                           bool recording);
    // False for a time line beyond the entry limit or entries outside it.
    bool SetVideoIndexes(QTcpSocket* socket, const BiString& serial, const std::int32_t* entries,
                         std::int64_t start, std::int64_t count, std::int64_t newSize);
    void SetTimelineOrder(const BiVector<BiString>& serials, const BiVector<std::int32_t>& lengths);
    void ReleaseRecording();
    bool IsWriterOpen();
    // The last frame set of the serial's time line; null without one.
    RecFrameSet* LastFrameSet(const BiString& serial);
    VideoHeadState& GetVideoHeadState(QTcpSocket* socket);
    void ClearVideoHeadState(QTcpSocket* socket);
    // Hands the serial's device to the recording's writer.
    bool CanonShot(const BiString& serial);

    // The server's frame-progress report while a recording is read back.
    void SetProgressReporter(ProgressReporter reporter);

private:
    class Hold;
    ServerDeviceRecord* FindDevice(QTcpSocket* socket, const BiString& serial);
    ServerDeviceRecord* FindQuiet(QTcpSocket* socket, const BiString& serial);
    ServerDeviceRecord* FindAnywhere(const BiString& serial);
    static std::int64_t PartBytes(const ServerDeviceRecord& record, std::int32_t part);
    // The bytes a part holds or is announced to need, whichever is more.
    static std::int64_t HeldPartBytes(const ServerDeviceRecord& record, std::int32_t part);
    // The bytes the socket's devices hold or are announced to need.
    std::int64_t HeldBytes(QTcpSocket* socket);
    // Whether the part of the record may hold `bytes` within the socket's
    // budget.
    bool FitsBudget(QTcpSocket* socket, const ServerDeviceRecord& record, std::int32_t part, std::int64_t bytes);
    PartBuffer Buffer(QTcpSocket* socket, const BiString& serial, std::int32_t part);

    std::map<QTcpSocket*, std::unique_ptr<ClientDeviceList>> m_devicesBySocket;
    RecVideo* m_recording = nullptr;
    std::map<QTcpSocket*, VideoHeadState> m_videoHeadStates;
    CriticalLock m_lock;
    BiVector<std::int32_t> m_timelineLengths{0, 1};
    std::int32_t m_lengthsReceived = 0;
    std::int32_t m_totalFrames = 0;
    std::int32_t m_receivedFrames = 0;
    std::unique_ptr<RecVideoFile> m_file;
    std::unique_ptr<RecReadWriteVideoRef> m_writer;
    ProgressReporter m_progress;
};
