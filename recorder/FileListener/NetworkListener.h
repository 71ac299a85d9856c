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

    void OnWriteFile() override { emit WriteFile(); }
    void OnStopWriteFile() override { emit StopWriteFile(); }
    void OnStopWriteFileMode() override { emit StopWriteFileMode(); }
    void OnDisconnected() override { emit Disconnected(); }

private:
    RecFileListener* mOwner;
};
