#pragma once

#include "screens/account/internetoptions/IInternetOptionsViewDelegate.h"

#include <memory>

class InternetOptionsInteractor;
class InternetOptionsPresenter;
class InternetOptionsView;
class QWidget;

// Hands the dialog's events to the presenter.
class InternetOptionsViewDelegate : public IInternetOptionsViewDelegate
{
public:
    explicit InternetOptionsViewDelegate(InternetOptionsPresenter* presenter) : m_presenter(presenter) {}
    void OnClose() override;
    void OnCancelClicked() override;
    void OnOkClicked() override;

private:
    InternetOptionsPresenter* m_presenter;
};

// One showing of the Internet Options dialog, on the GUI thread: Create,
// ShowView, Release. Ok stores and applies the choice and, unless it is "no
// proxy", checks the connection through it; a failed check restores the
// previous settings and keeps the dialog open. Cancel and closing re-apply
// the stored settings.
class InternetOptionsPresenter
{
public:
    InternetOptionsPresenter();
    ~InternetOptionsPresenter();

    // Makes the dialog and fills it with the stored settings.
    void Create(QWidget* parent);
    // Shows the dialog modally; returns when it closes.
    int ShowView();
    void Release();

    InternetOptionsView* View() const { return m_view.get(); }

    void OnClose();
    void OnCancel();
    void OnOk();

private:
    std::shared_ptr<InternetOptionsViewDelegate> m_delegate;
    std::unique_ptr<InternetOptionsView> m_view;
    std::unique_ptr<InternetOptionsInteractor> m_interactor;
};
