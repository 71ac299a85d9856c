#pragma once

#include "turntable/interactor/ITurntableInteractorDelegate.h"
#include "turntable/protocol/ITurntable.h"

#include <memory>
#include <string>

namespace turntable {
class TurntableFactory;
}
namespace vserialport {
class TurntableCommunicatorThread;
}

// Owns the turntable search, the serial workers' thread and the connected
// turntable; turns the panel's requests into turntable commands and tells
// the presenter when the connection or the rotation state changes. The port
// of the last turntable found is kept in the user settings and probed first
// on the next run. Main thread only.
class TurntableInteractor : public turntable::ITurntableDelegateProtected
{
public:
    static const char* const kLastDeviceNameKey; // "TurntableLastDeviceName"

    TurntableInteractor();
    ~TurntableInteractor() override;

    // Starts a search unless a connected turntable is held.
    void Connect();
    bool IsConnected() const;
    bool IsRotating() const;
    // {0, 0} unless a connected turntable is held.
    turntable::TurnTimeLimits GetTurnTimeLimits() const;

    void SetContinuousRotation(bool on) { m_continuous = on; }
    // Seconds of one full turn; ignored unless positive.
    void SetTurnTime(int seconds);
    void SetRotation(float turns, float speed);
    void SetDelegate(std::weak_ptr<ITurntableInteractorDelegate> delegate) { m_presenterDelegate = std::move(delegate); }

    float Speed() const { return m_speed; }
    float Turns() const { return m_turns; }
    bool IsContinuous() const { return m_continuous; }

    // The panel's start/stop button.
    void ToggleRotation();
    // One rotation; a running one is cancelled and started again once the
    // turntable reports it finished.
    void StartRotation();
    void StopRotation();

    void OnConnected() override;
    void OnDisconnected() override;
    void OnReply(const std::string& text) override;
    void OnVersionInfo(const std::string& version) override;
    void OnRotationStarted() override;
    void OnRotationFinished() override;

private:
    void OnTurntableFound(std::unique_ptr<turntable::ITurntable> turntable);
    void BeginRotation();
    template <typename Call> void Notify(Call call);

    std::unique_ptr<turntable::ITurntable> m_turntable;
    std::unique_ptr<turntable::TurntableFactory> m_factory;
    std::weak_ptr<ITurntableInteractorDelegate> m_presenterDelegate;
    std::shared_ptr<turntable::TurntableDelegate> m_ownDelegate;
    std::unique_ptr<vserialport::TurntableCommunicatorThread> m_communicatorThread;
    float m_speed = 9.0f; // 360 / the default turn time of 40 s
    float m_turns = 1.1f;
    bool m_continuous = false;
    bool m_rotating = false;
    bool m_restartPending = false;
    const int m_maxLogTextLength = 100;
    std::string m_deviceName;
};
