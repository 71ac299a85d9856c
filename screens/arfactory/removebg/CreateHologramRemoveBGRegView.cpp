/*
 * Builds the registration page and turns its clicks into calls on the presenter held in
 * m_delegate. The constructor builds the form first and connects its widgets last. From then on a
 * click runs from a Qt signal through a small lambda to Forward, while Cancel goes to the
 * inherited OnCancelClicked instead.
 */
#include "screens/arfactory/removebg/CreateHologramRemoveBGRegView.h"

#include "widgets/hologram/HologramStepsWidget.h"
#include "widgets/hologram/ProcessStepWidget.h"
#include "widgets/hologram/RemoveBGRegistrationWidget.h"

#include <QPushButton>

CreateHologramRemoveBGRegView::CreateHologramRemoveBGRegView(QWidget* parent)
    : RemoveBGRegView(parent)
    , m_form(BuildRemoveBGForm(this, CreateRegFormLayout()))
{
    SetContent(this);
    // Size and widgets come from the same layout description, so a change to CreateRegFormLayout
    // affects both.
    SetPreferredSize(CreateRegFormLayout().preferredSize);
    ConnectTriggers();
}

CreateHologramRemoveBGRegView::~CreateHologramRemoveBGRegView() = default;

void CreateHologramRemoveBGRegView::SetDelegate(std::weak_ptr<ICreateHologramRemoveBGRegViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

RemoveBGRegistrationWidget* CreateHologramRemoveBGRegView::GetPageWidget() const
{
    return m_form.registrationPage;
}

void CreateHologramRemoveBGRegView::ApplyStyle()
{
    ApplyRemoveBGFormStyle(m_form);
}

void CreateHologramRemoveBGRegView::OnWindowClosed()
{
    // With the presenter gone nobody else could close the page.
    if (!Forward(m_delegate, &ICreateHologramRemoveBGRegViewDelegate::OnWindowClosed))
        CloseDialog();
}

void CreateHologramRemoveBGRegView::ConnectTriggers()
{
    // Binds one delegate method into a slot without arguments. m_delegate is read at the click,
    // not when connecting, so SetDelegate may come after the constructor and may replace the
    // presenter later.
    const auto forward = [this](void (ICreateHologramRemoveBGRegViewDelegate::*operation)()) {
        return [this, operation] { Forward(m_delegate, operation); };
    };
    connect(m_form.createHologram, &QPushButton::clicked, this,
            forward(&ICreateHologramRemoveBGRegViewDelegate::OnCreateHologramClicked));
    // A click on the second step does the same as the button above.
    connect(m_form.steps->GetSecondStep(), &ProcessStepWidget::SignalLeftMouseButtonClick, this,
            forward(&ICreateHologramRemoveBGRegViewDelegate::OnCreateHologramClicked));
    connect(m_form.back, &QPushButton::clicked, this, forward(&ICreateHologramRemoveBGRegViewDelegate::OnBackClicked));
    connect(m_form.registrationPage, &RemoveBGRegistrationWidget::CreateAccountClicked, this,
            forward(&ICreateHologramRemoveBGRegViewDelegate::OnCreateAccountClicked));
    connect(m_form.registrationPage, &RemoveBGRegistrationWidget::APIKeySubmitClicked, this,
            forward(&ICreateHologramRemoveBGRegViewDelegate::OnAPIKeySubmitClicked));
    connect(m_form.cancel, &QPushButton::clicked, this, [this] { OnCancelClicked(); });
}
