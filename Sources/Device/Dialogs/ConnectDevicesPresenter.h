#pragma once

#include "Sources/Device/Dialogs/ConnectDevicesViewDelegate.h"

#include <memory>

class ConnectDevicesInteractor;
class ConnectDevicesView;
class QWidget;

// The connect-devices flow: shows the stored switches, saves both on "Ok",
// nothing on "Cancel" or any other close. The switches take effect where
// they are read (the Canon creator, the 3D View recording screen).
class ConnectDevicesPresenter : public IConnectDevicesViewDelegateProtected
{
public:
    explicit ConnectDevicesPresenter(QWidget* parent);
    ~ConnectDevicesPresenter() override;
    ConnectDevicesPresenter(const ConnectDevicesPresenter&) = delete;
    ConnectDevicesPresenter& operator=(const ConnectDevicesPresenter&) = delete;

    // Runs the dialog modally; returns once it has closed.
    void Show();
    void OnOkClicked() override;
    void OnCancelClicked() override;

    ConnectDevicesView* View() const { return m_view.get(); }

private:
    // Declared in construction order; destroyed interactor, view, delegate.
    std::shared_ptr<ConnectDevicesViewDelegate> m_delegate;
    std::unique_ptr<ConnectDevicesView> m_view;
    std::unique_ptr<ConnectDevicesInteractor> m_interactor;
};
