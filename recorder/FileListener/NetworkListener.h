#pragma once

#include "recorder/FileListener/RecFileListener.h"
#include "Sources/Utils/Network/NetListeners.h"

// The connection's side of RecFileListener: each request only emits a
// signal, delivered queued on the recorder's thread.
class RecFileListener::NetworkListener : public INetworkListener
{
    Q_OBJECT
public:
    explicit NetworkListener(RecFileListener* owner)
        : mOwner(owner)
    {
    }

    void WriteFile() override { emit writeFileRequested(); }
    void StopWriteFile() override { emit stopWriteFileRequested(); }
    void StopWriteFileMode() override { emit stopWriteFileModeRequested(); }

signals:
    void writeFileRequested();
    void stopWriteFileRequested();
    void stopWriteFileModeRequested();

private:
    RecFileListener* mOwner;
};
