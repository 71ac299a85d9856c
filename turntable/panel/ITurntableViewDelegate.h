#pragma once

// What the turntable panel's view reports to its presenter.
class ITurntableViewDelegate
{
public:
    virtual ~ITurntableViewDelegate() = default;
    virtual void OnStartStop() = 0;
    virtual void OnContinuousRotationChanged(bool on) = 0;
    virtual void OnTurnTimeChanged(int seconds) = 0;
};

// Base that receivers of view callbacks derive from.
class ITurntableViewDelegateProtected : public ITurntableViewDelegate
{
};

// Forwards to an owner held by plain pointer; the owner keeps it in a shared
// pointer and gives the view a weak reference only.
class TurntableViewDelegate : public ITurntableViewDelegate
{
public:
    explicit TurntableViewDelegate(ITurntableViewDelegate* target) : m_target(target) {}
    void OnStartStop() override { m_target->OnStartStop(); }
    void OnContinuousRotationChanged(bool on) override { m_target->OnContinuousRotationChanged(on); }
    void OnTurnTimeChanged(int seconds) override { m_target->OnTurnTimeChanged(seconds); }

private:
    ITurntableViewDelegate* m_target;
};
