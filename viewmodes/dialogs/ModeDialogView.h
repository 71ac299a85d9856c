#pragma once

#include "viewmodes/core/CreationInfo.h"
#include "viewmodes/dialogs/IModeDialogDelegate.h"
#include "viewmodes/dialogs/IModeView.h"

#include <memory>

class QLabel;

// The base of presenter-driven views: keeps the listeners, the opened state
// and a weak reference to the delegate, and reduces the mode's requests to
// hooks that do nothing unless a view overrides them.
class ModeDialogView : public IModeView
{
    Q_OBJECT
public:
    // Connects the resize and enable-buttons requests to the main window.
    explicit ModeDialogView(ModeDialogInfo listeners);
    ~ModeDialogView() override;

    void Open(SharedTransmittedContainer data) override;
    void Close() override;
    void Reshow() override;
    void Hide() override;
    // Sets opened, then OnBeforeOpen and OnOpen.
    void BeforeOpen() override;
    void AfterOpen() override;
    // Clears opened, then OnBeforeClose.
    void BeforeClose() override;
    // Reaches OnChangeEvent only while opened.
    void ChangeEvent(QEvent* event) override;
    void Resize() override;
    void EnableButtons(bool enabled) override;

    virtual void OnChangeEvent(QEvent* event);
    virtual void OnResize();
    // Shows the program's logo, height logical pixels high, in the label and
    // moves the neighbour's content right by the label's width. A null label
    // does nothing; without the logo resource the label is left alone.
    virtual void SetLogo(QLabel* label, QWidget* neighbour, int height);
    virtual void OnEnableButtons(bool enabled);
    virtual void OnBeforeOpen();
    virtual void OnOpen();
    virtual void OnAfterOpen();
    virtual void OnBeforeClose();

    bool IsOpened() const { return m_opened; }
    // Keeps a weak reference to the presenter's delegate.
    void SetDelegate(const std::shared_ptr<IModeDialogDelegate>& delegate);

signals:
    void SignalResize();
    void SignalEnableButtons(bool enabled);

protected:
    // Calls the delegate's operation when the delegate is still alive.
    void CallDelegate(void (IModeDialogDelegate::*action)());
    const ModeDialogInfo& GetListeners() const { return m_listeners; }

private:
    std::weak_ptr<IModeDialogDelegate> m_delegate;
    ModeDialogInfo m_listeners;
    bool m_opened = false;
};
