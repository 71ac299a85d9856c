/*
 * Turns rotation requests into text commands for the table and its text replies back into delegate
 * calls. The constructor opens the port and writes the first queries; after that OnReply feeds
 * each received chunk to the parser and picks a handler by command name. The version handler
 * unlocks rotations, the two number handlers replace the defaults that speeds and step counts are
 * computed from, and the rotation handler asks m_motions before it reports anything.
 */
#include "turntable/protocol/PhotomechanicsTurntable.h"

#include <algorithm>

namespace turntable {

namespace {
const char* const kGetVersionInfo = "GetVersionInfo";
const char* const kGetStepsPerRound = "GetStepsPerRound";
const char* const kGetMaxAllowedSpeed = "GetMaxAllowedSpeed";
const char* const kRotateInfinite = "RotateInfinite";
const char* const kRotateSteps = "RotateSteps";
const char* const kSetSendNewLines = "SetSendNewLines";
const char* const kSetAcceleration = "SetAcceleration";
const char* const kCancelRotation = "CancelRotation";
const char* const kSetEngineEnabled = "SetEngineEnabled";
const char* const kSetTargetSpeed = "SetTargetSpeed";
} // namespace

PhotomechanicsTurntable::PhotomechanicsTurntable(std::unique_ptr<vserialport::IDeviceCommunicator> communicator,
                                                 vserialport::IDeviceCommunicator::ConnectionInfo connection,
                                                 std::weak_ptr<ITurntableDelegate> delegate)
    : m_communicatorDelegate(std::make_shared<vserialport::DeviceCommunicatorDelegate>(this)),
      m_communicator(std::move(communicator)),
      m_delegate(std::move(delegate))
{
    // The handlers are in place before Connect, so a reply finds its handler however early it
    // comes.
    m_handlers[kGetVersionInfo] = [this](const TurntableReply& r) { OnVersionReply(r.value); };
    m_handlers[kGetStepsPerRound] = [this](const TurntableReply& r) { OnStepsPerTurnReply(r.value); };
    m_handlers[kGetMaxAllowedSpeed] = [this](const TurntableReply& r) { OnMaxAllowedSpeedReply(r.value); };
    m_handlers[kRotateInfinite] = [this](const TurntableReply& r) { OnRotationReply(r); };
    m_handlers[kRotateSteps] = [this](const TurntableReply& r) { OnRotationReply(r); };

    if (!m_communicator)
        return;
    m_communicator->SetDelegate(m_communicatorDelegate);
    if (!m_communicator->Connect(connection))
        return;
    // The parser releases nothing before a line feed, so the line setting goes out ahead of the
    // queries. m_connected stays false here: only OnVersionReply sets it.
    m_communicator->Write("#l." + FormatCommand(kSetSendNewLines, "1") + FormatCommand(kGetVersionInfo) +
                          FormatCommand(kGetStepsPerRound) + FormatCommand(kGetMaxAllowedSpeed));
}

PhotomechanicsTurntable::~PhotomechanicsTurntable()
{
    // Disconnect still needs the communicator to write the cancel, so the reset comes second.
    Disconnect();
    m_communicator.reset();
}

template <typename Call> void PhotomechanicsTurntable::Notify(Call call)
{
    if (const auto delegate = m_delegate.lock())
        call(*delegate);
}

void PhotomechanicsTurntable::WriteIfPresent(const std::string& text)
{
    if (m_communicator)
        m_communicator->Write(text);
}

std::string PhotomechanicsTurntable::SpeedCommand(float speedDegreesPerSecond) const
{
    // Degrees per second become steps per second: with 12800 steps per turn, 90 gives 3200, while
    // 180 gives 6400 and is capped to the default 4273. The fraction is cut off.
    const float speed = std::min(speedDegreesPerSecond * m_stepsPerTurn / 360.0f, m_maxAllowedSpeed);
    return FormatCommand(kSetTargetSpeed, std::to_string(static_cast<int>(speed)));
}

std::string PhotomechanicsTurntable::AccelerationCommand() const
{
    return FormatCommand(kSetAcceleration, std::to_string(static_cast<int>(m_acceleration)));
}

void PhotomechanicsTurntable::Rotate(float speedDegreesPerSecond, float turns, bool forward)
{
    if (!m_connected || !m_communicator)
        return;
    // A quarter turn at 12800 steps is sent as "3200" or, backward, as "-3200". m_motions compares
    // this text with the argument in the reply, so both must be spelled alike.
    const int steps = static_cast<int>(turns * m_stepsPerTurn);
    const std::string argument = (forward ? "" : "-") + std::to_string(steps);
    m_motions.Sent(kRotateSteps, argument);
    m_communicator->Write(SpeedCommand(speedDegreesPerSecond) + AccelerationCommand() +
                          FormatCommand(kRotateSteps, argument));
}

void PhotomechanicsTurntable::RotateInfinite(float speedDegreesPerSecond, bool forward)
{
    if (!m_connected || !m_communicator)
        return;
    const std::string argument = forward ? "1" : "-1";
    m_motions.Sent(kRotateInfinite, argument);
    m_communicator->Write(SpeedCommand(speedDegreesPerSecond) + AccelerationCommand() +
                          FormatCommand(kRotateInfinite, argument));
}

void PhotomechanicsTurntable::StopRotation()
{
    if (!m_connected || !m_communicator)
        return;
    // Only the oldest motion stays listed; the reply that ends it empties the list and reports the
    // end. Nothing is reported from here.
    m_motions.Canceled();
    m_communicator->Write(FormatCommand(kCancelRotation));
}

bool PhotomechanicsTurntable::IsConnected()
{
    return m_connected;
}

void PhotomechanicsTurntable::Disconnect()
{
    if (!m_connected)
        return;
    WriteIfPresent(FormatCommand(kCancelRotation));
    m_motions.Clear();
    // Cleared before the communicator closes, so a call that comes back here during the close
    // returns early.
    m_connected = false;
    if (m_communicator)
        m_communicator->Disconnect();
}

bool PhotomechanicsTurntable::SendCommand(const std::string& text)
{
    return m_communicator ? m_communicator->Write(text) : false;
}

std::string PhotomechanicsTurntable::GetVersionInfo()
{
    return m_versionInfo;
}

TurnTimeLimits PhotomechanicsTurntable::GetTurnTimeLimits()
{
    // Steps per turn over steps per second is the shortest time for a turn, about 3 s with the
    // defaults (12800 / 4273). The divisor cannot be zero because only positive replies replace
    // it.
    return {m_stepsPerTurn / m_maxAllowedSpeed, 0.0f};
}

std::string PhotomechanicsTurntable::GetInterfaceName()
{
    return m_communicator ? m_communicator->GetConnectionInfo().interfaceName : std::string();
}

std::string PhotomechanicsTurntable::GetInterfaceDescription()
{
    return m_communicator ? m_communicator->GetConnectionInfo().interfaceDescription : std::string();
}

void PhotomechanicsTurntable::SetDelegate(std::weak_ptr<ITurntableDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

void PhotomechanicsTurntable::OnError(const std::string&)
{
    Disconnect();
    Notify([](ITurntableDelegate& d) { d.OnDisconnected(); });
}

void PhotomechanicsTurntable::OnReply(const std::string& text)
{
    // The delegate gets the raw chunk, which may end in the middle of a reply; the loop below
    // works on whole replies and ignores commands without a handler.
    Notify([&text](ITurntableDelegate& d) { d.OnReply(text); });
    for (const TurntableReply& reply : m_parser.ParseReplies(text)) {
        const auto handler = m_handlers.find(reply.command);
        if (handler != m_handlers.end())
            handler->second(reply);
    }
}

void PhotomechanicsTurntable::OnVersionReply(const std::string& value)
{
    // A bare "Success" carries no version and does not connect.
    if (value == "Success")
        return;
    m_versionInfo = value;
    m_connected = true;
    // The jog, one step forth and one back, is listed and written before OnConnected, so a
    // rotation the delegate starts there comes after it and counts as the newest motion.
    if (m_communicator) {
        m_motions.Sent(kRotateSteps, "1");
        m_motions.Sent(kRotateSteps, "-1");
    }
    WriteIfPresent(FormatCommand(kRotateSteps, "1") + FormatCommand(kRotateSteps, "-1"));
    Notify([](ITurntableDelegate& d) { d.OnConnected(); });
    Notify([&value](ITurntableDelegate& d) { d.OnVersionInfo(value); });
}

void PhotomechanicsTurntable::OnStepsPerTurnReply(const std::string& value)
{
    // ParseReplyNumber gives -1 for text such as "Success", which leaves both values as they were;
    // "2000000" is capped to 999999.
    const int n = std::min(ParseReplyNumber(value), m_maxValue);
    if (n > 0) {
        m_stepsPerTurn = static_cast<float>(n);
        m_acceleration = 3.0f * static_cast<float>(n);
    }
}

void PhotomechanicsTurntable::OnMaxAllowedSpeedReply(const std::string& value)
{
    const int n = std::min(ParseReplyNumber(value), m_maxValue);
    if (n > 0)
        m_maxAllowedSpeed = static_cast<float>(n);
}

void PhotomechanicsTurntable::OnRotationReply(const TurntableReply& reply)
{
    // A late reply of an earlier motion (the start-up jog, a turn cancelled
    // just before) must neither end the turn now running nor switch its
    // engine off.
    if (reply.value == "Success" || reply.value == "Canceled") {
        // For the start-up jog, the end of "1" leaves "-1" listed and returns here; the end of
        // "-1" empties the list and goes on, unless a turn was sent meanwhile.
        if (!m_motions.OnEnded(reply.command, reply.argument))
            return;
        // Written before the delegate is told, so a turn started from its callback goes out after
        // this command.
        WriteIfPresent(FormatCommand(kSetEngineEnabled, "0"));
        Notify([](ITurntableDelegate& d) { d.OnRotationFinished(); });
    } else if (reply.value == "Processing") {
        if (m_motions.OnStarted(reply.command, reply.argument))
            Notify([](ITurntableDelegate& d) { d.OnRotationStarted(); });
    }
}

} // namespace turntable
