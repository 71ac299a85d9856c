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

// Told by the server when a node's photo cameras took their colour shot,
// on the server's listener thread.
class INetShotObserver
{
public:
    virtual ~INetShotObserver() = default;
    virtual void OnColorShotCompleted() = 0;
};

// One station's side of a multi-device session: the server, or a client of
// it. The capture devices, the registry, the fusion and the screens drive
// the session only through these operations, under the holder's lock. An
// operation that only one side carries out has a default here that does
// nothing (or answers "no"), so a caller never needs to know the side.
class Connection
{
public:
    virtual ~Connection() = default;

    // Closes the link and lets go of the peer; the connection is not used
    // again. A connected client pauses with its socket closed before it
    // returns.
    virtual void CloseConnection() = 0;
    // Server: listens; client: starts searching for its server. False when
    // the side cannot start.
    virtual bool StartConnection() = 0;
    // Returns once the peer is gone; a side that has no peer to lose
    // returns at once.
    virtual void WaitForDisconnection() {}
    virtual void AddNetDevice(INetDeviceListener* listener) { (void)listener; }
    // Kept weakly: only listeners still alive are called.
    virtual void AddNetworkListener(const std::shared_ptr<INetworkListener>& listener) = 0;
    virtual void RemoveNetDevice(INetDeviceListener* listener) { (void)listener; }
    virtual void RemoveNetworkListener(const std::shared_ptr<INetworkListener>& listener) = 0;
    // This station's devices for the peer; count 0 with empty lists when
    // there is none. Only a client has a peer to tell.
    virtual void SetDeviceInfo(int count, const std::vector<std::string>& identifiers,
                               const std::vector<std::int32_t>& kinds)
    {
        (void)count, (void)identifiers, (void)kinds;
    }
    // A peer is connected: the server has a client, a client its server.
    virtual bool IsConnected() const = 0;
    virtual bool IsServer() const = 0;

    // 0 idle (also for an unknown serial), non-zero while a transfer runs,
    // -1 without a receiver.
    virtual int GetDeviceState(const std::string& serial) = 0;
    virtual void SetDeviceState(const std::string& serial, int state) = 0;
    // True when the request for the serial's next frame was sent (a client,
    // whose server asks for frames itself, takes it as sent).
    virtual bool RequestNextFrame(const std::string& serial, bool synchronised) = 0;
    // Kept and never read by either side.
    virtual void SetReservedFlag(bool reserved) = 0;

    // Commands to one remote device; only the server sends them.
    virtual void EndListen(const std::string& serial) = 0;
    virtual void StartListen(const std::string& serial) = 0;
    virtual bool IsLiveViewStopped() const { return false; }

    // A station's own shot and frame flow. A client answers the server when
    // its shot ends.
    virtual void SetShotInProgress(bool inProgress) = 0;
    virtual bool IsShotInProgress() const = 0;
    // The shot on every node; false when a phase ended without every
    // answer, and on a side that has no nodes.
    virtual bool MakeNetShot() { return false; }
    virtual void SetFramesPaused(bool paused) = 0;
    virtual bool IsFramesPaused() const = 0;
    // While set, a client sends a recorded video from its file.
    virtual void SetRecordingVideo(bool recording) = 0;
    virtual bool IsRecordingVideo() const = 0;

    // Server: the status "EndListen" once, to the broadcast serial
    // "alldevices". Client: nothing.
    virtual void EndListenAll() = 0;
    // A network device's Stop and Start on the server: EndListen (waited
    // for) and StartListen (not waited for). A client sends nothing.
    virtual void StopRemoteDevice(const std::string& serial) { (void)serial; }
    virtual void StartRemoteDevice(const std::string& serial) { (void)serial; }
    // Server: the recording the nodes' videos are read back into; client:
    // the recording it sends on request. Not owned.
    virtual void SetRecVideo(RecVideo* video) = 0;
    // Client: the video shot its recorded frames are written to; not owned.
    virtual void SetVideoShotSource(RecVideoFile* source) { (void)source; }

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

    // Video recording across the stations. Server: every node that lists
    // one of the settings' devices records them, then sends its recording
    // back into the recording target. Client: tells the server its
    // recording ended.
    virtual void StartRecordVideo(const CaptureVideoSettings& settings) = 0;
    virtual void SendStopRecordVideo() = 0;
    // What only a client tells its server: a command was carried out, the
    // next step may begin.
    virtual void SendCommandIsReceived() = 0;
    virtual void SendNextStep() = 0;

    // The 3D chessboard corners of a remote device: the request goes out,
    // the answer ("TransferChessboard3DCorners") reaches the corners
    // receiver on the connection's thread. A client computes and sends its
    // own device's corners.
    using CornersReceiver = std::function<void(const std::string& serial, int count, const std::vector<float>& xyz)>;
    // The receiver of arriving corners; an empty one drops them.
    virtual void SetCornersReceiver(CornersReceiver receiver) = 0;
    virtual void RetrieveChessboard3DCornersFromDevice(const std::string& serial, int columns, int rows) = 0;

    // The outgoing custom buffer of the serial; WriteCustomBuffer sends it
    // under `name` and waits for the peer's acknowledgement (at most 10 s,
    // "Can't write custom buffer" otherwise). CustomBufferAcknowledged ends
    // that wait; CustomBufferReceived answers a buffer of the peer.
    virtual std::vector<std::uint8_t>& GetCustomBuffer(const std::string& serial) = 0;
    virtual void WriteCustomBuffer(const std::string& name, const std::string& serial) = 0;
    virtual void CustomBufferAcknowledged() = 0;
    virtual void CustomBufferReceived(const std::string& serial) = 0;

    // Server: told of every node's colour shot; not owned, kept once. A
    // client keeps none.
    virtual void AddShotObserver(INetShotObserver* observer) { (void)observer; }
    virtual void RemoveShotObserver(INetShotObserver* observer) { (void)observer; }
    // Client: its photo cameras took their colour shot.
    virtual void SendColorShotCompleted() = 0;
    // Client: a recording file is offered to the server, which asks for it.
    virtual void NotifyFileReady(const QString& path) = 0;

    // Recording on the capture nodes: each named node (or every node for
    // the serial "alldevices") starts writing its depth stream to a file,
    // stops and sends the file back (it arrives as
    // INetworkListener::OnFileReceived), or leaves its write-file mode. The
    // list forms send one command per serial, in order.
    virtual void WriteFile(const std::vector<std::string>& serials)
    {
        for (const std::string& serial : serials)
            WriteFile(serial);
    }
    virtual void WriteFile(const std::string& serial) = 0;
    virtual void StopWriteFile(const std::vector<std::string>& serials)
    {
        for (const std::string& serial : serials)
            StopWriteFile(serial);
    }
    virtual void StopWriteFile(const std::string& serial) = 0;
    virtual void StopWriteFileMode(const std::vector<std::string>& serials)
    {
        for (const std::string& serial : serials)
            StopWriteFileMode(serial);
    }
    virtual void StopWriteFileMode(const std::string& serial) = 0;

    // Live view on the nodes back on, or off while they record.
    virtual void StartLiveView(const std::string& serial) = 0;
    virtual void StopLiveView(const std::string& serial) = 0;
    // Remote fusion on the capture nodes (server only): initialise, run,
    // stop and return the node's fusion; then the node's home screen.
    virtual void InitRemoteClientFusion(const std::string& serial) = 0;
    virtual void RunRemoteClientFusion(const std::string& serial) = 0;
    virtual void StopRemoteClientFusion(const std::string& serial) = 0;
    virtual void RetrieveVolumeAndShotData(const std::string& serial) = 0;
    virtual void ReturnToMainWindow(const std::string& serial) { (void)serial; }
    // Client: the serial's tracking was lost on this station.
    virtual void SendTrackingLost(const std::string& serial) = 0;
    // The protocol's two test packets (Test1, Test2) to the serial's
    // devices ("alldevices" for every one), for checking a session's links
    // by hand. Only the server sends them.
    virtual void SendTest1(const std::string& serial) = 0;
    virtual void SendTest2(const std::string& serial) = 0;

    // Beyond the session's operations above: the side has started and not
    // been closed; frames are synchronised across stations; a network shot
    // runs on the server.
    virtual bool IsActive() const = 0;
    virtual bool IsFrameSyncMode() const { return false; }
    virtual bool IsNetShotInProgress() const { return false; }
};
