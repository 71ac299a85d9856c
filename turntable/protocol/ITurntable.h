#pragma once

#include <memory>
#include <string>

namespace turntable {

class ITurntableDelegate;

// Shortest and longest time of one full turn in seconds; 0 means no limit.
struct TurnTimeLimits {
    float minSeconds = 0.0f;
    float maxSeconds = 0.0f;
};

// The system's view of a motorised turntable. Speeds are degrees per
// second; everything the device says comes back through the delegate.
class ITurntable
{
public:
    virtual ~ITurntable() = default;
    virtual void Rotate(float speedDegreesPerSecond, float turns, bool forward) = 0;
    virtual void RotateInfinite(float speedDegreesPerSecond, bool forward) = 0;
    virtual void StopRotation() = 0;
    virtual bool IsConnected() = 0;
    virtual void Disconnect() = 0;
    virtual bool SendCommand(const std::string& text) = 0;
    virtual std::string GetVersionInfo() = 0;
    virtual TurnTimeLimits GetTurnTimeLimits() = 0;
    virtual std::string GetInterfaceName() = 0;
    virtual std::string GetInterfaceDescription() = 0;
    virtual void SetDelegate(std::weak_ptr<ITurntableDelegate> delegate) = 0;
};

class ITurntableDelegate
{
public:
    virtual ~ITurntableDelegate() = default;
    virtual void OnConnected() = 0;
    virtual void OnDisconnected() = 0;
    virtual void OnReply(const std::string& text) = 0;
    virtual void OnVersionInfo(const std::string& version) = 0;
    virtual void OnRotationStarted() = 0;
    virtual void OnRotationFinished() = 0;
};

// Base that receivers of turntable callbacks derive from.
class ITurntableDelegateProtected : public ITurntableDelegate
{
};

// Forwards to an owner held by plain pointer; the owner keeps this object in
// a shared pointer and hands turntables only weak references, so callbacks
// stop by themselves once the owner drops it.
class TurntableDelegate : public ITurntableDelegate
{
public:
    explicit TurntableDelegate(ITurntableDelegate* target) : m_target(target) {}
    void OnConnected() override { m_target->OnConnected(); }
    void OnDisconnected() override { m_target->OnDisconnected(); }
    void OnReply(const std::string& text) override { m_target->OnReply(text); }
    void OnVersionInfo(const std::string& version) override { m_target->OnVersionInfo(version); }
    void OnRotationStarted() override { m_target->OnRotationStarted(); }
    void OnRotationFinished() override { m_target->OnRotationFinished(); }

private:
    ITurntableDelegate* m_target;
};

} // namespace turntable
