#pragma once

#include <QString>

#include <atomic>
#include <mutex>
#include <string>

// What a client's interface operations and its receiver share: the flags
// the network devices poll and the frame and file waiting to go out.
// The flags are read from any thread; the rest is guarded by `mutex`.
struct ClientState
{
    std::atomic<bool> shotInProgress{false};
    std::atomic<bool> framesPaused{false};
    std::atomic<bool> recordingVideo{false};

    std::mutex mutex;
    bool frameRequestPending = false;
    std::string pendingFrameSerial;
    // The last recording written, offered to the server with FileReady.
    QString fileToSend;
    // The file on its way to the server and the serial it went out for:
    // kept until the server confirms that serial.
    QString fileSent;
    std::string fileSentSerial;
};
