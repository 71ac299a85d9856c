#pragma once

#include "viewmodes/core/CreationInfo.h"
#include "viewmodes/dialogs/IModeDialogPresenter.h"

#include <Qt>

#include <memory>

class IModeView;
class ModeDialogDelegate;
class ModeDialogInteractor;
class QEvent;

// The base of presenter-driven mode screens: owns the view, the delegate
// (shared; the view keeps it weakly) and the interactor, forwards the mode's
// requests to the view and answers the leave question.
class ModeDialogPresenter : public IModeDialogPresenter
{
public:
    ModeDialogPresenter();
    // Deletes the interactor, releases the delegate, then deletes the view.
    ~ModeDialogPresenter() override;
    ModeDialogPresenter(const ModeDialogPresenter&) = delete;
    ModeDialogPresenter& operator=(const ModeDialogPresenter&) = delete;

    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void Close() override;
    void Reshow() override;
    void Hide() override;
    void BeforeClose() override;
    void BeforeOpen() override;
    void AfterOpen() override;

    // True inside one free-switch group, otherwise true unless HoldSwitch
    // holds the switch.
    virtual bool CanSwitchTo(int targetViewId);
    virtual void Resize();
    virtual void EnableButtons(bool enabled);
    virtual void ChangeEvent(QEvent* event);
    virtual void SetWindowFlags(Qt::WindowFlags flags);
    virtual void OnContinue() = 0;
    virtual void OnBack() = 0;
    virtual void OnClose() = 0;
    virtual void CreateView(ModeDialogInfo listeners) = 0;
    virtual void CreateInteractor() = 0;
    // True holds the switch (the user stays); false in this base.
    virtual bool HoldSwitch(int targetViewId);

    IModeView* GetView() const { return m_view.get(); }
    ModeDialogInteractor* GetInteractor() const { return m_interactor.get(); }
    std::shared_ptr<ModeDialogDelegate> GetDelegate() const { return m_delegate; }

protected:
    // Each replaces (and deletes) what was there before.
    void SetView(std::unique_ptr<IModeView> view);
    void SetDelegate(std::shared_ptr<ModeDialogDelegate> delegate);
    void SetInteractor(std::unique_ptr<ModeDialogInteractor> interactor);

private:
    std::unique_ptr<IModeView> m_view;
    std::shared_ptr<ModeDialogDelegate> m_delegate;
    std::unique_ptr<ModeDialogInteractor> m_interactor;
};
