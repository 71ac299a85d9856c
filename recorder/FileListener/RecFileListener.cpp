/*
 * Turns queued signals from the network listener into calls on one device and one timer, which run
 * on the worker thread. WriteFile picks a free path, opens the device and starts the timer; both
 * stop slots end the recording, but only StopWriteFile announces the path to the connection. The
 * path can be read from other threads, so a mutex guards it.
 */
#include "recorder/FileListener/RecFileListener.h"

#include "recorder/FileListener/NetworkListener.h"
#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Network/Connection.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Threads/QueuedCall.h"
#include "Sources/Utils/Threads/TimestampName.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

RecFileListener::RecFileListener()
    : QObject(nullptr)
{
    // Parented to this object so that moveToThread takes it along; a QTimer may be started and
    // stopped only on its own thread.
    mTimer = new QTimer(this);
    mDevice = std::make_unique<RecIntelFileDevice>();
    mListener = std::make_shared<NetworkListener>(this);
    connect(mListener.get(), &INetworkListener::WriteFile, this, &RecFileListener::WriteFile, Qt::QueuedConnection);
    connect(mListener.get(), &INetworkListener::StopWriteFile, this, &RecFileListener::StopWriteFile,
            Qt::QueuedConnection);
    connect(mListener.get(), &INetworkListener::StopWriteFileMode, this, &RecFileListener::StopWriteFileMode,
            Qt::QueuedConnection);
    connect(mListener.get(), qOverload<>(&INetworkListener::Disconnected), this, &RecFileListener::StopWriteFileMode,
            Qt::QueuedConnection);
    mThread = new QThread;
    moveToThread(mThread);
    mThread->start(QThread::InheritPriority);
    connect(mTimer, &QTimer::timeout, this, &RecFileListener::StopWriteFileMode, Qt::QueuedConnection);
}

RecFileListener::~RecFileListener()
{
    // The timer and the device belong to the worker thread: stop them there.
    RunOnOwnThread([this] {
        mTimer->stop();
        mDevice->StopReading();
    });
    // The thread has to end before the device and the timer are deleted, or a queued slot could
    // still use them.
    mThread->quit();
    mThread->wait();
    mDevice.reset();
    delete mTimer;
    mTimer = nullptr;
    delete mThread;
}

void RecFileListener::RunOnOwnThread(const std::function<void()>& work)
{
    // On its own thread a blocking call would wait for itself, and with the thread stopped nobody
    // would serve it, so both cases run the work directly.
    if (QThread::currentThread() == thread() || !mThread->isRunning())
        work();
    else
        vexathread::CallBlocking(this, work);
}

void RecFileListener::AttachToConnection()
{
    if (mAttached)
        return;
    mAttached = true;
    ConnectionLockGuard guard;
    if (Connection* connection = guard.Get())
        connection->AddNetworkListener(mListener);
}

void RecFileListener::DetachFromConnection()
{
    if (!mAttached)
        return;
    {
        ConnectionLockGuard guard;
        if (Connection* connection = guard.Get())
            connection->RemoveNetworkListener(mListener);
    }
    mAttached = false;
}

QString RecFileListener::FilePath() const
{
    std::lock_guard<std::mutex> lock(mPathMutex);
    return QString::fromStdWString(mFilePath);
}

bool RecFileListener::IsRecording() const
{
    return mDevice && mDevice->IsReading();
}

QString RecFileListener::NewFilePath()
{
    const QString stem = TimestampName(QStringLiteral("_"));
    QString path = DataPaths::Video(stem + QStringLiteral(".vxv"));
    // A recording must never replace an earlier one of the same second.
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = DataPaths::Video(stem + QStringLiteral("_%1.vxv").arg(n));
    return path;
}

void RecFileListener::WriteFile()
{
    QDir().mkpath(DataPaths::Video());
    const QString path = NewFilePath();
    std::wstring wide = path.toStdWString();
    {
        // Locked for the assignment alone, so FilePath does not have to wait while the device
        // opens the file.
        std::lock_guard<std::mutex> lock(mPathMutex);
        mFilePath = wide;
    }
    // The device logs its own failures; a failed open leaves nothing running.
    if (mDevice->OpenFile(wide.c_str(), RecIntelFileDevice::RecordMode, false))
        mDevice->StartReading();
    // Starting a running timer restarts it, so a repeated request gets the full time again. The
    // timer would keep firing; StopWriteFileMode stops it at the first timeout.
    mTimer->start(Settings::General().TimeRecording);
}

void RecFileListener::StopWriteFile()
{
    // Reading stops before the announcement, so the peer hears of the file only after recording
    // was told to end.
    mDevice->StopReading();
    mTimer->stop();
    const QString path = FilePath();
    ConnectionLockGuard guard;
    if (Connection* connection = guard.Get())
        connection->NotifyFileReady(path);
}

// Ends a recording without announcing it; the timeout and a lost connection both lead here. The
// path is kept, so FilePath still names the last file.
void RecFileListener::StopWriteFileMode()
{
    mDevice->StopReading();
    mTimer->stop();
}
