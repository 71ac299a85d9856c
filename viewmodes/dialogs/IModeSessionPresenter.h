#pragma once

#include "viewmodes/core/ITransmittedContainer.h"

#include <memory>

class ISessionHandler;

// The session side of a presenter whose screen holds a session.
class IModeSessionPresenter
{
public:
    virtual ~IModeSessionPresenter() = default;
    // Opens the screen on the session the container carries.
    virtual void OpenSession(int viewId, SharedTransmittedContainer data) = 0;
    // Ends the screen's session.
    virtual void CloseSession() = 0;
    // The current session; may be empty.
    virtual std::shared_ptr<ISessionHandler> GetSession() const = 0;
    // Takes the session out of a container and makes it the current one.
    virtual void SetSession(SharedTransmittedContainer data) = 0;
};
