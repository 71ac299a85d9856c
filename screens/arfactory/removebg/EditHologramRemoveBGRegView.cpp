/*
 * Builds the registration page with the edit layout and routes its signals to the presenter. Back,
 * account creation and key submission go through lambdas that call Forward, Cancel goes to the
 * inherited OnCancelClicked, and a closed window falls back to CloseDialog when no presenter takes
 * the call.
 */
#include "screens/arfactory/removebg/EditHologramRemoveBGRegView.h"

#include "widgets/hologram/RemoveBGRegistrationWidget.h"

#include <QPushButton>

EditHologramRemoveBGRegView::EditHologramRemoveBGRegView(QWidget* parent)
    : RemoveBGRegView(parent)
    , m_form(BuildRemoveBGForm(this, EditRegFormLayout()))
{
    SetContent(this);
    // Taken from the layout the form was built with, so the two stay in step.
    SetPreferredSize(EditRegFormLayout().preferredSize);
    ConnectTriggers();
}

EditHologramRemoveBGRegView::~EditHologramRemoveBGRegView() = default;

void EditHologramRemoveBGRegView::SetDelegate(std::weak_ptr<IEditHologramRemoveBGRegViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

RemoveBGRegistrationWidget* EditHologramRemoveBGRegView::GetPageWidget() const
{
    return m_form.registrationPage;
}

void EditHologramRemoveBGRegView::ApplyStyle()
{
    ApplyRemoveBGFormStyle(m_form);
}

void EditHologramRemoveBGRegView::OnWindowClosed()
{
    // With the presenter gone nobody else could close the page.
    if (!Forward(m_delegate, &IEditHologramRemoveBGRegViewDelegate::OnWindowClosed))
        CloseDialog();
}

void EditHologramRemoveBGRegView::ConnectTriggers()
{
    // The returned lambda keeps the view and a method pointer, not the presenter, so a delegate
    // set or replaced after the constructor still gets the clicks.
    const auto forward = [this](void (IEditHologramRemoveBGRegViewDelegate::*operation)()) {
        return [this, operation] { Forward(m_delegate, operation); };
    };
    connect(m_form.back, &QPushButton::clicked, this, forward(&IEditHologramRemoveBGRegViewDelegate::OnBackClicked));
    connect(m_form.registrationPage, &RemoveBGRegistrationWidget::CreateAccountClicked, this,
            forward(&IEditHologramRemoveBGRegViewDelegate::OnCreateAccountClicked));
    connect(m_form.registrationPage, &RemoveBGRegistrationWidget::APIKeySubmitClicked, this,
            forward(&IEditHologramRemoveBGRegViewDelegate::OnAPIKeySubmitClicked));
    connect(m_form.cancel, &QPushButton::clicked, this, [this] { OnCancelClicked(); });
}
