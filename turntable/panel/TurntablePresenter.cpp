/*
 * Holds the panel's turn time and continuous flag and keeps the view, the interactor and the user
 * settings in step with them. Operator input comes in through the view's delegate, is clamped,
 * passed to the interactor and saved; connection and rotation reports come in through the
 * interactor's delegate and change what the view shows. Values set on the slider by code return
 * along the same path as operator input, and some methods rely on that. The constructor only loads
 * values; MakeTurntablePresenter attaches the delegates and fills the view.
 */
#include "turntable/panel/TurntablePresenter.h"

#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "turntable/interactor/TurntableInteractor.h"
#include "turntable/panel/TurntableView.h"

#include <algorithm>

const char* const TurntablePresenter::kTurnTimeKey = "TurntableTurnTime";
const char* const TurntablePresenter::kContinuousKey = "TurntableInfiniteRotation";

namespace {
// Degrees per second for one full turn in the given time, which must not be zero: 80 s give 4.5.
float SpeedOf(int turnTimeSeconds)
{
    return 360.0f / static_cast<float>(turnTimeSeconds);
}
} // namespace

TurntablePresenter::TurntablePresenter(QWidget* parent)
    : m_view(new TurntableView(parent)),
      m_interactor(std::make_unique<TurntableInteractor>()),
      m_viewDelegate(std::make_shared<TurntableViewDelegate>(this)),
      m_interactorDelegate(
          std::make_shared<TurntableInteractorDelegate>(static_cast<ITurntableInteractorDelegateProtected*>(this)))
{
    const TurntableParams& params = Settings::Turntable();
    m_minimum = params.TurnTimeSecondsMin;
    m_maximum = params.TurnTimeSecondsMax;
    UserSettings* settings = UserSettings::Instance();
    m_turnTime = settings->GetInt(kTurnTimeKey, params.TurnTimeSecondsDefault);
    m_continuous = settings->GetBool(kContinuousKey, false);
    m_interactor->SetContinuousRotation(m_continuous);
}

TurntablePresenter::~TurntablePresenter()
{
    m_interactor->StopRotation();
    m_onRotationFinished = nullptr;
    SaveSettings();
    // The pointer is null when the Qt parent has already deleted the view. A view that still has a
    // parent is left for it to delete; one without is deleted here.
    if (m_view) {
        m_view->hide();
        if (!m_view->parent())
            delete m_view.data();
    }
    // The interactor refers to its delegate weakly, so releasing it first keeps the interactor's
    // teardown from notifying a half-destroyed presenter.
    m_viewDelegate.reset();
    m_interactorDelegate.reset();
    m_interactor.reset();
}

std::shared_ptr<TurntablePresenter> MakeTurntablePresenter(QWidget* parent)
{
    std::shared_ptr<TurntablePresenter> presenter(new TurntablePresenter(parent));
    presenter->m_view->SetDelegate(presenter->m_viewDelegate);
    presenter->m_interactor->SetDelegate(presenter->m_interactorDelegate);
    // The slider brings a stored turn time outside the range back into it
    // and reports the corrected value, which is then stored.
    presenter->m_view->SetRange(presenter->m_minimum, presenter->m_maximum, presenter->m_turnTime,
                                presenter->m_continuous);
    presenter->m_view->SetTurnTimeLabel(static_cast<unsigned>(presenter->m_turnTime));
    presenter->m_view->SetControlsEnabled(true);
    presenter->m_view->SetStopped(true);
    // Comes after SetRange so that it uses the corrected turn time. It is needed even then: the
    // slider reports nothing when its value does not change, and the number of turns is passed on
    // only here.
    presenter->m_interactor->SetRotation(presenter->m_turns, SpeedOf(presenter->m_turnTime));
    return presenter;
}

void TurntablePresenter::Connect()
{
    m_interactor->Connect();
}

bool TurntablePresenter::IsConnected() const
{
    return m_interactor->IsConnected();
}

bool TurntablePresenter::IsRotating() const
{
    return m_interactor->IsRotating();
}

void TurntablePresenter::SetViewVisible(bool visible)
{
    ShowView(visible);
}

void TurntablePresenter::ShowView(bool show)
{
    if (!m_view)
        return;
    if (show) {
        m_view->setVisible(true);
        m_view->show();
        m_view->raise();
    } else {
        m_view->hide();
    }
}

void TurntablePresenter::ShowIdleState()
{
    if (!m_view)
        return;
    m_view->SetRange(m_minimum, m_maximum, m_turnTime, m_continuous);
    m_view->SetTurnTimeLabel(static_cast<unsigned>(m_turnTime));
    m_view->SetControlsEnabled(true);
    m_view->SetStopped(true);
}

void TurntablePresenter::RefreshLimits()
{
    const TurntableParams& params = Settings::Turntable();
    const turntable::TurnTimeLimits limits = m_interactor->GetTurnTimeLimits();
    // A limit of 0 means the turntable sets none. Others can narrow the settings' range but not
    // widen it: settings of 20 to 80 with limits of 30 and 72.5 give 30 to 72.
    if (limits.minSeconds > 0.0f)
        m_minimum = std::max(params.TurnTimeSecondsMin, static_cast<int>(limits.minSeconds));
    if (limits.maxSeconds > 0.0f)
        m_maximum = std::min(params.TurnTimeSecondsMax, static_cast<int>(limits.maxSeconds));
    // The maximum is applied last and wins if the bounds cross. The interactor learns of a clamped
    // time only through the slider's change signal, which ShowIdleState sets off.
    m_turnTime = std::min(std::max(m_turnTime, m_minimum), m_maximum);
    SaveSettings();
    ShowIdleState();
}

void TurntablePresenter::SetActive(bool active)
{
    // Goes to the interactor directly, so unlike StopRotation it keeps the finished callback,
    // which still runs when the turntable reports the end.
    if (!active)
        m_interactor->StopRotation();
    m_active = active;
    const bool connected = m_interactor->IsConnected();
    ShowView(active && connected);
    if (connected)
        RefreshLimits();
}

void TurntablePresenter::StartRotation(bool finite, std::function<void()> onFinished)
{
    // Replaces a callback still waiting, which then never runs. With no turntable held nothing
    // starts and the new one stays stored.
    m_onRotationFinished = std::move(onFinished);
    if (finite && m_continuous) {
        m_continuous = false;
        // Told directly rather than through the check box, so it also holds when the view is gone.
        m_interactor->SetContinuousRotation(false);
        SaveSettings();
        ShowIdleState();
        SaveSettings();
    }
    m_interactor->StartRotation();
}

void TurntablePresenter::StopRotation()
{
    m_interactor->StopRotation();
    m_onRotationFinished = nullptr;
}

void TurntablePresenter::SaveSettings()
{
    UserSettings* settings = UserSettings::Instance();
    settings->SetValue(kTurnTimeKey, m_turnTime);
    settings->SetValue(kContinuousKey, m_continuous);
}

void TurntablePresenter::OnStartStop()
{
    m_interactor->ToggleRotation();
}

void TurntablePresenter::OnContinuousRotationChanged(bool on)
{
    m_continuous = on;
    m_interactor->SetContinuousRotation(on);
    SaveSettings();
}

void TurntablePresenter::OnTurnTimeChanged(int seconds)
{
    m_turnTime = std::min(std::max(seconds, m_minimum), m_maximum);
    m_interactor->SetTurnTime(m_turnTime);
    if (m_view)
        m_view->SetTurnTimeLabel(static_cast<unsigned>(m_turnTime));
    SaveSettings();
}

void TurntablePresenter::OnConnectionChanged(bool connected)
{
    ShowView(m_active && connected);
    if (connected)
        RefreshLimits();
}

void TurntablePresenter::OnRotationStateChanged(bool rotating)
{
    if (m_view) {
        m_view->SetControlsEnabled(!rotating);
        m_view->SetStopped(!rotating);
    }
    if (!rotating && m_onRotationFinished) {
        // Moved out and cleared before the call, because the callback may itself start a rotation
        // and store a new callback; clearing afterwards would wipe that one. A moved-from
        // std::function has an unspecified state, hence the explicit null.
        const std::function<void()> onFinished = std::move(m_onRotationFinished);
        m_onRotationFinished = nullptr;
        onFinished();
    }
}
