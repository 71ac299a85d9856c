#pragma once

#include "turntable/interactor/ITurntableInteractorDelegate.h"
#include "turntable/panel/ITurntableViewDelegate.h"
#include "turntable/panel/TurntableView.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TurntableInteractor;

// The turntable panel: joins the view and the interactor, clamps the turn
// time to the settings' and the turntable's limits and keeps the panel's
// values in the user settings. GUI thread only.
class TurntablePresenter : public ITurntableViewDelegateProtected, public ITurntableInteractorDelegateProtected
{
public:
    static const char* const kTurnTimeKey;   // "TurntableTurnTime"
    static const char* const kContinuousKey; // "TurntableInfiniteRotation"

    explicit TurntablePresenter(QWidget* parent);
    ~TurntablePresenter() override;

    // Searches for a turntable.
    void Connect();
    bool IsConnected() const;
    bool IsRotating() const;
    void SetViewVisible(bool visible);
    // The host screen is shown (true) or leaves (false): leaving stops a rotation.
    void SetActive(bool active);
    // One rotation (a finite one switches continuous rotation off first);
    // `onFinished` runs once when the turntable reports it finished.
    void StartRotation(bool finite, std::function<void()> onFinished);
    // Stops the turntable and discards the stored rotation-finished callback.
    void StopRotation();
    void SaveSettings();

    void OnStartStop() override;
    void OnContinuousRotationChanged(bool on) override;
    void OnTurnTimeChanged(int seconds) override;
    void OnConnectionChanged(bool connected) override;
    void OnRotationStateChanged(bool rotating) override;

    TurntableView* View() const { return m_view; }
    const TurntableInteractor& Interactor() const { return *m_interactor; }
    int TurnTime() const { return m_turnTime; }

private:
    friend std::shared_ptr<TurntablePresenter> MakeTurntablePresenter(QWidget* parent);

    void ShowView(bool show);
    void RefreshLimits();
    void ShowIdleState();

    QPointer<TurntableView> m_view; // owned by its Qt parent
    std::unique_ptr<TurntableInteractor> m_interactor;
    std::shared_ptr<TurntableViewDelegate> m_viewDelegate;
    std::shared_ptr<TurntableInteractorDelegate> m_interactorDelegate;
    bool m_active = true;
    int m_turnTime = 40;
    int m_minimum = 20;
    int m_maximum = 80;
    bool m_continuous = false;
    std::function<void()> m_onRotationFinished;
    float m_turns = 1.1f;
};

// Builds and wires the panel on `parent`; whether it shows is decided by
// SetActive, SetViewVisible and the connection.
std::shared_ptr<TurntablePresenter> MakeTurntablePresenter(QWidget* parent);
