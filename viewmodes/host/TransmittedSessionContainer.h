#pragma once

#include "viewmodes/core/ITransmittedContainer.h"
#include "viewmodes/host/ISessionHandler.h"

#include <memory>

// Carries a session handler to the screen a switch opens.
class TransmittedSessionContainer : public ITransmittedContainer
{
public:
    explicit TransmittedSessionContainer(std::shared_ptr<ISessionHandler> handler) : m_handler(std::move(handler)) {}

    std::shared_ptr<ISessionHandler> Handler() const { return m_handler; }

private:
    std::shared_ptr<ISessionHandler> m_handler;
};
