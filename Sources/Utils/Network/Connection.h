#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class INetDeviceListener;
class INetworkListener;
class RecVideo;
class RecVideoFile;
struct CaptureVideoSettings;

// One station's side of a multi-device session: the server, or a client of
// it. The capture devices, the registry and the recorder drive the session
// through these operations; the server and client implementations come
// with the multi-device link.
class Connection
{
public:
    virtual ~Connection() = default;

    virtual bool IsServer() const = 0;
    virtual bool IsActive() const = 0;
    // A peer is connected: the server has a client, a client its server.
    virtual bool IsConnected() const = 0;
    virtual void Close() = 0;
    // Returns once the peer is gone; a side that has no peer to lose
    // returns at once.
    virtual void WaitForDisconnection() {}
    // Server: the status "EndListen" once, to the broadcast serial
    // "alldevices". Client: nothing.
    virtual void EndListenAll() = 0;

    // Commands to one remote device (statuses 15, 16, 18-29).
    virtual void StartListen(const std::string& serial) = 0;
    virtual void EndListen(const std::string& serial) = 0;
    virtual void SetEmitterEnable(const std::string& serial) = 0;
    virtual void SetEmitterDisable(const std::string& serial) = 0;
    virtual void AllowUseEmitter(const std::string& serial) = 0;
    virtual void DisallowUseEmitter(const std::string& serial) = 0;
    virtual void StartColorStream(const std::string& serial) = 0;
    virtual void StartDepthStream(const std::string& serial) = 0;
    virtual void StartIRStream(const std::string& serial) = 0;
    virtual void StartPointCloudStream(const std::string& serial) = 0;
    virtual void StopColorStream(const std::string& serial) = 0;
    virtual void StopDepthStream(const std::string& serial) = 0;
    virtual void StopIRStream(const std::string& serial) = 0;
    virtual void StopPointCloudStream(const std::string& serial) = 0;

    // True when the request for the serial's next frame was sent.
    virtual bool RequestNextFrame(const std::string& serial, bool synchronised) = 0;
    // 0 idle (also for an unknown serial), non-zero while a transfer runs,
    // -1 without a receiver.
    virtual int GetDeviceState(const std::string& serial) = 0;
    virtual void SetDeviceState(const std::string& serial, int state) = 0;
    virtual bool IsFrameSyncMode() const = 0;
    virtual bool IsLiveViewStopped() const = 0;
    virtual bool IsNetShotInProgress() const = 0;
    virtual bool IsShotInProgress() const = 0;
    // A station's own shot and frame flow. A client answers the server when
    // its shot ends; the defaults keep nothing, for a side without shots.
    virtual void SetShotInProgress(bool inProgress) { (void)inProgress; }
    virtual void SetFramesPaused(bool paused) { (void)paused; }
    virtual bool IsFramesPaused() const { return false; }
    // Kept and never read by either side; the defaults drop it.
    virtual void SetReservedFlag(bool reserved) { (void)reserved; }

    // Remote fusion on the capture nodes (server only; a client sends
    // nothing): live view back on, then initialise, run, stop and return
    // the node's fusion.
    virtual void StartLiveView(const std::string& serial) = 0;
    // Live view off on the nodes while they record (server only; the server
    // also remembers it for IsLiveViewStopped). A client sends nothing.
    virtual void StopLiveView(const std::string& serial) { (void)serial; }
    virtual void InitRemoteClientFusion(const std::string& serial) = 0;
    virtual void RunRemoteClientFusion(const std::string& serial) = 0;
    virtual void StopRemoteClientFusion(const std::string& serial) = 0;
    virtual void RetrieveVolumeAndShotData(const std::string& serial) = 0;

    // The 3D chessboard corners of a remote device: the request goes out,
    // the answer ("TransferChessboard3DCorners") reaches the corners
    // receiver on the connection's thread. Sides that cannot ask send
    // nothing.
    virtual void RetrieveChessboard3DCornersFromDevice(const std::string&, int /*columns*/, int /*rows*/) {}
    using CornersReceiver = std::function<void(const std::string& serial, int count, const std::vector<float>& xyz)>;
    // The receiver of arriving corners; an empty one drops them.
    virtual void SetCornersReceiver(CornersReceiver) {}

    // The protocol's two test packets (Test1, Test2) to the serial's
    // devices ("alldevices" for every one), for checking a session's links
    // by hand. Only the server sends them; a client has nobody to send to.
    virtual void SendTest1(const std::string& serial) { (void)serial; }
    virtual void SendTest2(const std::string& serial) { (void)serial; }

    // Recording on the capture nodes: each named node (or every node for
    // the serial "alldevices") starts writing its depth stream to a file,
    // stops and sends the file back (it arrives as
    // INetworkListener::OnFileReceived), or leaves its write-file mode.
    virtual void WriteFileTo(const std::vector<std::string>& serials) = 0;
    virtual void WriteFile(const std::string& serial) = 0;
    virtual void StopWriteFileTo(const std::vector<std::string>& serials) = 0;
    virtual void StopWriteFile(const std::string& serial) = 0;
    virtual void StopWriteFileMode(const std::string& serial) = 0;

    // Video recording across the stations. Server: every node that lists
    // one of the settings' devices records them, then sends its recording
    // back into the recording target. Client: tells the server its
    // recording ended. The defaults do nothing, for a side that records
    // nothing.
    virtual void StartRecordVideo(const CaptureVideoSettings& settings) { (void)settings; }
    virtual void SendStopRecordVideo() {}
    // Server: the recording the nodes' videos are read back into; client:
    // the recording it sends on request. Not owned.
    virtual void SetRecVideo(RecVideo* video) { (void)video; }
    virtual void SetRecordingVideo(bool recording) { (void)recording; }
    // Client: the video shot its recorded frames are written to; not owned.
    virtual void SetVideoShotSource(RecVideoFile* source) { (void)source; }
    virtual bool IsRecordingVideo() const { return false; }

    virtual std::vector<std::uint8_t>& GetCustomBuffer(const std::string& serial) = 0;
    virtual void SendCustomBuffer(const std::string& name, const std::string& serial) = 0;
    virtual void NotifyFileReady(const QString& path) = 0;
    virtual void SendNextStep() = 0;
    // What only a client tells its server: its photo cameras took their
    // colour shot, a command was carried out, a device lost its tracking,
    // a buffer of the server arrived. The defaults send nothing.
    virtual void SendColorShotCompleted() {}
    virtual void SendCommandIsReceived() {}
    virtual void SendTrackingLost(const std::string& serial) { (void)serial; }
    virtual void CustomBufferReceived(const std::string& serial) { (void)serial; }
    // This station's devices for the peer; count 0 with empty lists when
    // there is none.
    virtual void AnnounceDevices(int count, const std::vector<std::string>& identifiers,
                                 const std::vector<std::int32_t>& kinds) = 0;

    virtual void AddNetDevice(INetDeviceListener* listener) = 0;
    virtual void RemoveNetDevice(INetDeviceListener* listener) = 0;
    // Kept weakly: only listeners still alive are called.
    virtual void AddNetworkListener(const std::shared_ptr<INetworkListener>& listener) = 0;
    virtual void RemoveNetworkListener(const std::shared_ptr<INetworkListener>& listener) = 0;
};
