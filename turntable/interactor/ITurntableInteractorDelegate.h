#pragma once

// What the turntable interactor tells its presenter.
class ITurntableInteractorDelegate
{
public:
    virtual ~ITurntableInteractorDelegate() = default;
    virtual void OnConnectionChanged(bool connected) = 0;
    virtual void OnRotationStateChanged(bool rotating) = 0;
};

// Base that receivers of interactor callbacks derive from.
class ITurntableInteractorDelegateProtected : public ITurntableInteractorDelegate
{
};

// Forwards to an owner held by plain pointer; the owner keeps it in a shared
// pointer and gives the interactor a weak reference only.
class TurntableInteractorDelegate : public ITurntableInteractorDelegate
{
public:
    explicit TurntableInteractorDelegate(ITurntableInteractorDelegate* target) : m_target(target) {}
    void OnConnectionChanged(bool connected) override { m_target->OnConnectionChanged(connected); }
    void OnRotationStateChanged(bool rotating) override { m_target->OnRotationStateChanged(rotating); }

private:
    ITurntableInteractorDelegate* m_target;
};
