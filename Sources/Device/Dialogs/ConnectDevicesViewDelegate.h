#pragma once

class ConnectDevicesPresenter;

// The connect-devices view's only way back to its presenter.
class IConnectDevicesViewDelegate
{
public:
    virtual ~IConnectDevicesViewDelegate() = default;
    virtual void OnOkClicked() = 0;
    virtual void OnCancelClicked() = 0;
};

class IConnectDevicesViewDelegateProtected : public IConnectDevicesViewDelegate
{
};

// Forwards the view's buttons to the presenter, which it does not own.
class ConnectDevicesViewDelegate : public IConnectDevicesViewDelegate
{
public:
    explicit ConnectDevicesViewDelegate(ConnectDevicesPresenter* presenter);
    void OnOkClicked() override;
    void OnCancelClicked() override;

private:
    ConnectDevicesPresenter* m_presenter;
};
