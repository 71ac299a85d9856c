#include "screens/arfactory/removebg/CreateHologramRemoveBGMainView.h"

#include "screens/arfactory/ProcessStepWidget.h"
#include "widgets/hologram/HologramStepsWidget.h"
#include "widgets/hologram/RemoveBGMainWidget.h"

#include <QPushButton>

CreateHologramRemoveBGMainView::CreateHologramRemoveBGMainView(QWidget* parent)
    : RemoveBGMainView(parent)
    , m_form(BuildRemoveBGForm(this, CreateMainFormLayout()))
{
    SetContent(this);
    SetPreferredSize(CreateMainFormLayout().preferredSize);
    ConnectTriggers();
}

CreateHologramRemoveBGMainView::~CreateHologramRemoveBGMainView() = default;

void CreateHologramRemoveBGMainView::SetDelegate(std::weak_ptr<ICreateHologramRemoveBGMainViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

RemoveBGMainWidget* CreateHologramRemoveBGMainView::GetPageWidget() const
{
    return m_form.mainPage;
}

void CreateHologramRemoveBGMainView::ApplyStyle()
{
    ApplyRemoveBGFormStyle(m_form);
}

void CreateHologramRemoveBGMainView::OnWindowClosed()
{
    // With the presenter gone nobody else could close the page.
    if (!Forward(m_delegate, &ICreateHologramRemoveBGMainViewDelegate::OnWindowClosed))
        CloseDialog();
}

void CreateHologramRemoveBGMainView::ConnectTriggers()
{
    connect(m_form.createHologram, &QPushButton::clicked, this, &CreateHologramRemoveBGMainView::OnCreateHologramClicked);
    connect(m_form.steps->GetSecondStep(), &ProcessStepWidget::SignalLeftMouseButtonClick, this,
            &CreateHologramRemoveBGMainView::OnCreateHologramClicked);
    connect(m_form.back, &QPushButton::clicked, this, &CreateHologramRemoveBGMainView::OnBackClicked);
    connect(m_form.mainPage, &RemoveBGMainWidget::SignalUpdateApiKeyClicked, this, &CreateHologramRemoveBGMainView::OnUpdateApiKeyClicked);
    connect(m_form.mainPage, &RemoveBGMainWidget::SignalUseServiceClicked, this, &CreateHologramRemoveBGMainView::OnUseRemoveBGClicked);
    connect(m_form.mainPage, &RemoveBGMainWidget::SignalResetAccountClicked, this, &CreateHologramRemoveBGMainView::OnResetAccountClicked);
    connect(m_form.mainPage, &RemoveBGMainWidget::SignalAboutRemoveBGClicked, this, &CreateHologramRemoveBGMainView::OnAboutRemoveBGClicked);
    connect(m_form.cancel, &QPushButton::clicked, this, &CreateHologramRemoveBGMainView::OnCancelClicked);
}

void CreateHologramRemoveBGMainView::OnCreateHologramClicked()
{
    Forward(m_delegate, &ICreateHologramRemoveBGMainViewDelegate::OnCreateHologramClicked);
}

void CreateHologramRemoveBGMainView::OnBackClicked()
{
    Forward(m_delegate, &ICreateHologramRemoveBGMainViewDelegate::OnBackClicked);
}

void CreateHologramRemoveBGMainView::OnUpdateApiKeyClicked()
{
    Forward(m_delegate, &ICreateHologramRemoveBGMainViewDelegate::OnUpdateApiKeyClicked);
}

void CreateHologramRemoveBGMainView::OnUseRemoveBGClicked()
{
    Forward(m_delegate, &ICreateHologramRemoveBGMainViewDelegate::OnUseRemoveBGClicked);
}

void CreateHologramRemoveBGMainView::OnResetAccountClicked()
{
    Forward(m_delegate, &ICreateHologramRemoveBGMainViewDelegate::OnResetAccountClicked);
}

void CreateHologramRemoveBGMainView::OnAboutRemoveBGClicked()
{
    Forward(m_delegate, &ICreateHologramRemoveBGMainViewDelegate::OnAboutRemoveBGClicked);
}
