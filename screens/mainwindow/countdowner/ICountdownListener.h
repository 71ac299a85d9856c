#pragma once

// Hears every tick of a countdown with the time left in milliseconds.
class ICountdownListener
{
public:
    virtual ~ICountdownListener() = default;
    virtual void OnTick(double remainingMilliseconds) = 0;
};
