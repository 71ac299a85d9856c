#pragma once

#include <memory>

// Data handed from one screen to the next (for example a session). The
// sender makes it, the framework moves the reference along to the target's
// open operation, and the target takes out what it knows; an empty pointer
// is a valid "no data".
class ITransmittedContainer
{
public:
    virtual ~ITransmittedContainer() = default;
};

using SharedTransmittedContainer = std::shared_ptr<ITransmittedContainer>;
