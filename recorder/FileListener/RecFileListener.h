#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class QThread;
class QTimer;
class RecIntelFileDevice;

// On a client station of multi-device capture: records the Intel camera
// into a new stream file in the user's video folder when the server asks,
// stops at the server's request (announcing the file so the server can
// fetch it), when the connection is lost, or after General "TimeRecording"
// milliseconds at the latest. Lives on a thread of its own; requests reach
// it as queued slot calls from the listener it registers with the
// connection. Nothing the peer sends becomes part of a path.
class RecFileListener : public QObject
{
    Q_OBJECT
public:
    RecFileListener();
    ~RecFileListener() override;

    // Registers the network listener with the current connection (once).
    void AttachToConnection();
    void DetachFromConnection();
    bool IsAttached() const { return mAttached; }

    // The file being (or last) written; empty before the first recording.
    QString FilePath() const;
    // Whether the device is recording now.
    bool IsRecording() const;

public slots:
    void WriteFile();
    void StopWriteFile();
    void StopWriteFileMode();

private:
    class NetworkListener;

    // Runs `work` on the object's thread and waits for it.
    void RunOnOwnThread(const std::function<void()>& work);
    // A free "YYMMDD_hhmmss.vxv" name in the video folder ("_1", "_2", ...
    // added when taken).
    static QString NewFilePath();

    std::unique_ptr<RecIntelFileDevice> mDevice;
    std::shared_ptr<NetworkListener> mListener;
    QThread* mThread = nullptr;
    mutable std::mutex mPathMutex;
    std::wstring mFilePath;
    bool mAttached = false;
    QTimer* mTimer = nullptr;
};
