/*
 * Declares a table driver with two faces: the studio calls the ITurntable methods, the
 * communicator side delivers OnError and OnReply. Rotation requests only write text; what the
 * device did with them comes back later through the delegate. The scale, the connection flag and
 * the open motions are shared by both sides.
 */
#pragma once

#include "turntable/protocol/ITurntable.h"
#include "turntable/protocol/PendingMotions.h"
#include "turntable/protocol/TurntableReplies.h"
#include "turntable/serialport/IDeviceCommunicator.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace turntable {

// A Photomechanics turntable behind a serial communicator. It connects once
// the device has answered with its version; rotations are reported only by
// the device's replies. No lock: it is used on one thread at a time.
class PhotomechanicsTurntable : public ITurntable, public vserialport::IDeviceCommunicatorDelegate
{
public:
    // Opens the port itself; a failed Connect shows only in IsConnected() staying false.
    PhotomechanicsTurntable(std::unique_ptr<vserialport::IDeviceCommunicator> communicator,
                            vserialport::IDeviceCommunicator::ConnectionInfo connection,
                            std::weak_ptr<ITurntableDelegate> delegate);
    ~PhotomechanicsTurntable() override;

    // Does nothing until the version reply has come; turns may be a fraction.
    void Rotate(float speedDegreesPerSecond, float turns, bool forward) override;
    void RotateInfinite(float speedDegreesPerSecond, bool forward) override;
    void StopRotation() override;
    bool IsConnected() override;
    // Does not call the delegate's OnDisconnected; only OnError does.
    void Disconnect() override;
    // The text goes out as given and is not listed in m_motions, even when it holds a rotation.
    bool SendCommand(const std::string& text) override;
    std::string GetVersionInfo() override;
    TurnTimeLimits GetTurnTimeLimits() override;
    std::string GetInterfaceName() override;
    std::string GetInterfaceDescription() override;
    void SetDelegate(std::weak_ptr<ITurntableDelegate> delegate) override;

    void OnError(const std::string& text) override;
    void OnReply(const std::string& text) override;

private:
    using Handler = std::function<void(const TurntableReply&)>;

    void OnVersionReply(const std::string& value);
    void OnStepsPerTurnReply(const std::string& value);
    void OnMaxAllowedSpeedReply(const std::string& value);
    void OnRotationReply(const TurntableReply& reply);

    std::string SpeedCommand(float speedDegreesPerSecond) const;
    std::string AccelerationCommand() const;
    void WriteIfPresent(const std::string& text);
    // Holds a locked pointer to the delegate during the call; an expired delegate is skipped.
    template <typename Call> void Notify(Call call);

    // Keyed by command name; the handlers capture this, so the object must stay where it was
    // built.
    std::unordered_map<std::string, Handler> m_handlers;
    std::shared_ptr<vserialport::DeviceCommunicatorDelegate> m_communicatorDelegate;
    std::unique_ptr<vserialport::IDeviceCommunicator> m_communicator;
    std::weak_ptr<ITurntableDelegate> m_delegate;
    // These three defaults hold until the device answers with a positive number; the speed limit
    // is in steps per second.
    float m_stepsPerTurn = 12800.0f;
    float m_acceleration = 12800.0f;
    float m_maxAllowedSpeed = 4273.0f;
    bool m_connected = false;
    std::string m_versionInfo;
    TurntableReplyParser m_parser;
    // Rotation replies count only for the newest motion sent.
    PendingMotions m_motions;
    const int m_maxValue = 999999;
};

} // namespace turntable
