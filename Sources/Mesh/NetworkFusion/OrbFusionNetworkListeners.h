#pragma once

#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/NetworkFusion/OrbFusionNetwork.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/NetListeners.h"

// Hears the end of the file fusion (event 4, on its worker thread).
class OrbFusionListener : public IOrbFusionListener
{
public:
    explicit OrbFusionListener(OrbFusionNetwork* network)
        : m_network(network)
    {
    }
    void OnFusionEvent(int code) override
    {
        if (code == ProcessingDone)
            m_network->OnProcessingDone();
    }

private:
    OrbFusionNetwork* m_network;
};

// The coordinator's ear on the connection (called on its thread).
class OrbFusionNetworkListener : public INetworkListener
{
public:
    explicit OrbFusionNetworkListener(OrbFusionNetwork* network)
        : m_network(network)
    {
    }
    void OnDisconnected(const std::vector<std::string>&) override { m_network->OnDisconnected(); }
    void OnFileReceived(const QString& path, const std::string& serial) override
    {
        m_network->OnFileReceived(path, serial);
    }

private:
    OrbFusionNetwork* m_network;
};
