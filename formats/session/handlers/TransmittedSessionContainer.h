#pragma once

#include "formats/session/handlers/ISessionHandler.h"
#include "formats/session/handlers/ITransmittedContainer.h"

#include <memory>

namespace mode {

// Carries one session handler from a screen to the screen a switch opens;
// the 3D View screens hand their photo session on in it.
class TransmittedSessionContainer : public ITransmittedContainer
{
public:
    explicit TransmittedSessionContainer(std::shared_ptr<ISessionHandler> handler) : m_handler(std::move(handler)) {}

    std::shared_ptr<ISessionHandler> Handler() const { return m_handler; }

private:
    std::shared_ptr<ISessionHandler> m_handler;
};

} // namespace mode

// The container for a handler (an empty handler gives a container without
// one, which navigation still hands on).
inline std::shared_ptr<ITransmittedContainer> MakeTransmittedSessionContainer(std::shared_ptr<ISessionHandler> handler)
{
    return std::make_shared<mode::TransmittedSessionContainer>(std::move(handler));
}

