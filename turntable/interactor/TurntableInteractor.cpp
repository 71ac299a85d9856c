/*
 * Links the panel's requests with a turntable in both directions. Connect starts a search whose
 * result reaches OnTurntableFound, which takes ownership and goes on to OnConnected to attach the
 * delegate and tell the presenter. m_rotating follows the turntable's reports, not the requests,
 * so a restart spans two calls: StartRotation leaves m_restartPending set and OnRotationFinished
 * acts on it. Speed, turns and the continuous flag are merely stored until BeginRotation reads
 * them.
 */
#include "turntable/interactor/TurntableInteractor.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "turntable/search/TurntableFactory.h"
#include "turntable/search/TurntableLog.h"
#include "turntable/serialport/TurntableCommunicatorThread.h"

#include <QString>

const char* const TurntableInteractor::kLastDeviceNameKey = "TurntableLastDeviceName";

TurntableInteractor::TurntableInteractor()
    : m_factory(std::make_unique<turntable::TurntableFactory>(std::string())),
      m_ownDelegate(std::make_shared<turntable::TurntableDelegate>(this)),
      m_communicatorThread(std::make_unique<vserialport::TurntableCommunicatorThread>())
{
    m_deviceName = UserSettings::Instance()->GetString(kLastDeviceNameKey, QString()).toStdString();
    m_factory->SetLastDeviceName(m_deviceName);
}

TurntableInteractor::~TurntableInteractor()
{
    UserSettings::Instance()->SetValue(kLastDeviceNameKey, QString::fromStdString(m_deviceName));
    // Turntables hold this delegate weakly, so once it is gone the teardown below cannot call back
    // into an object being destroyed.
    m_ownDelegate.reset();
    m_presenterDelegate.reset();
    // The turntable's cancel and every port release are queued to the
    // workers; the thread stops only after it has carried them out.
    m_turntable.reset();
    m_factory.reset();
    m_communicatorThread->Stop();
    m_communicatorThread.reset();
}

template <typename Call> void TurntableInteractor::Notify(Call call)
{
    // The lock keeps the forwarding object alive during the call; when none is set, or it has been
    // released, the notification is dropped.
    if (const auto delegate = m_presenterDelegate.lock())
        call(*delegate);
}

void TurntableInteractor::Connect()
{
    if (IsConnected())
        return;
    m_factory->StartSearch(m_communicatorThread.get(),
                           [this](std::unique_ptr<turntable::ITurntable> found) { OnTurntableFound(std::move(found)); });
}

bool TurntableInteractor::IsConnected() const
{
    return m_turntable && m_turntable->IsConnected();
}

bool TurntableInteractor::IsRotating() const
{
    return m_turntable && m_rotating;
}

turntable::TurnTimeLimits TurntableInteractor::GetTurnTimeLimits() const
{
    return IsConnected() ? m_turntable->GetTurnTimeLimits() : turntable::TurnTimeLimits{};
}

void TurntableInteractor::SetTurnTime(int seconds)
{
    // 40 seconds give 360 / 40 = 9 degrees per second. Zero would be the divisor, so it leaves the
    // previous speed in place.
    if (seconds > 0)
        m_speed = 360.0f / static_cast<float>(seconds);
}

void TurntableInteractor::SetRotation(float turns, float speed)
{
    m_turns = turns;
    m_speed = speed;
}

// Needs a held turntable, which the callers check. With the default values a finite rotation
// covers 1.1 x 360 = 396 degrees and takes 44 s at 9 degrees per second; a continuous one ignores
// m_turns.
void TurntableInteractor::BeginRotation()
{
    if (m_continuous)
        m_turntable->RotateInfinite(m_speed, true);
    else
        m_turntable->Rotate(m_speed, m_turns, true);
}

void TurntableInteractor::ToggleRotation()
{
    if (!m_turntable || m_speed <= 0.0f)
        return;
    if (m_rotating)
        m_turntable->StopRotation();
    else
        BeginRotation();
}

void TurntableInteractor::StartRotation()
{
    if (!m_turntable)
        return;
    if (m_rotating) {
        // Set before the stop is sent, so the flag is in place however soon the finish is
        // reported.
        m_restartPending = true;
        m_turntable->StopRotation();
    } else {
        BeginRotation();
    }
}

void TurntableInteractor::StopRotation()
{
    if (m_turntable)
        m_turntable->StopRotation();
}

void TurntableInteractor::OnTurntableFound(std::unique_ptr<turntable::ITurntable> turntable)
{
    m_turntable = std::move(turntable); // one held before cancels its rotation and disconnects
    // A restart asked of the previous turntable is not this one's business:
    // its jog replies would otherwise start a rotation nobody asked for.
    m_restartPending = false;
    m_deviceName = m_turntable->GetInterfaceName();
    m_turntable->StopRotation();
    OnConnected();
}

// Runs both as a turntable callback and directly from OnTurntableFound, so the presenter can hear
// of the same connection more than once.
void TurntableInteractor::OnConnected()
{
    if (IsConnected()) {
        m_turntable->SetDelegate(m_ownDelegate);
        Notify([](ITurntableInteractorDelegate& d) { d.OnConnectionChanged(true); });
        m_turntable->StopRotation();
    } else {
        m_rotating = false;
        Notify([](ITurntableInteractorDelegate& d) { d.OnConnectionChanged(false); });
    }
}

void TurntableInteractor::OnDisconnected()
{
    m_rotating = false;
    m_restartPending = false;
    Notify([](ITurntableInteractorDelegate& d) { d.OnConnectionChanged(false); });
}

void TurntableInteractor::OnReply(const std::string& text)
{
    if (!IsConnected())
        LogHub::Log(QStringLiteral("Disconnected turntable reply: %1")
                        .arg(turntable::LogText(text, m_maxLogTextLength)),
                    false);
}

void TurntableInteractor::OnVersionInfo(const std::string& version)
{
    LogHub::Log(
        QStringLiteral("Connected to turntable: %1").arg(turntable::LogText(version, m_maxLogTextLength)), false);
}

void TurntableInteractor::OnRotationStarted()
{
    m_rotating = true;
    Notify([](ITurntableInteractorDelegate& d) { d.OnRotationStateChanged(true); });
}

void TurntableInteractor::OnRotationFinished()
{
    m_rotating = false;
    // The cancelled rotation's end is not passed on: the presenter would take it for the end of
    // the new one and run its finished callback too early. The flag is cleared first, so one
    // request gives one restart.
    if (m_restartPending) {
        m_restartPending = false;
        if (m_turntable)
            BeginRotation();
        return;
    }
    Notify([](ITurntableInteractorDelegate& d) { d.OnRotationStateChanged(false); });
}
