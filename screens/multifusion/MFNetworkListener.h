#pragma once

#include "Sources/Utils/Network/NetListeners.h"

#include <memory>
#include <string>
#include <vector>

class VexaMultiFusionDialog;

namespace multifusion {

// Turns a lost station, heard on the connection's thread, into a call of
// the screen's OnNetworkDisconnected on the GUI thread; a screen gone by
// then is left alone.
class MFNetworkListener : public INetworkListener
{
    Q_OBJECT
public:
    explicit MFNetworkListener(std::weak_ptr<VexaMultiFusionDialog*> screen);

    void OnDisconnected(const std::vector<std::string>& serials) override;
    using INetworkListener::OnDisconnected;

private slots:
    void OnEventDisconnected();

private:
    std::weak_ptr<VexaMultiFusionDialog*> m_screen;
};

} // namespace multifusion
