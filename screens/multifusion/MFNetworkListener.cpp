/*
 * Carries a lost connection from OnDisconnected through the Disconnected signal to
 * OnEventDisconnected, which calls the screen.
 */
#include "screens/multifusion/MFNetworkListener.h"

#include "screens/multifusion/VexaMultiFusionDialog.h"

namespace multifusion {

MFNetworkListener::MFNetworkListener(std::weak_ptr<VexaMultiFusionDialog*> screen)
    : m_screen(std::move(screen))
{
    // Queued, so the slot runs in this object's thread, whichever thread emits the signal.
    connect(this, QOverload<>::of(&INetworkListener::Disconnected), this, &MFNetworkListener::OnEventDisconnected,
            Qt::QueuedConnection);
}

void MFNetworkListener::OnDisconnected(const std::vector<std::string>& serials)
{
    (void)serials;
    emit Disconnected();
}

void MFNetworkListener::OnEventDisconnected()
{
    std::shared_ptr<VexaMultiFusionDialog*> screen = m_screen.lock();
    // The lock keeps only the holder alive, so the raw pointer inside it is checked too.
    if (screen && *screen)
        (*screen)->OnNetworkDisconnected();
}

} // namespace multifusion
