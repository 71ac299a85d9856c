/*
 * Shows the main page of the background-removal step and passes what the user does there to a
 * delegate. The constructor builds the form, hands it to the base class as content and connects
 * its buttons and page signals to slots, and those slots forward to the matching delegate method.
 * The view takes no decisions of its own except when the window closes and no delegate is left to
 * answer.
 */
#include "screens/arfactory/removebg/CreateHologramRemoveBGMainView.h"

#include "widgets/hologram/HologramStepsWidget.h"
#include "widgets/hologram/ProcessStepWidget.h"
#include "widgets/hologram/RemoveBGMainWidget.h"

#include <QPushButton>

// The form is built in the initializer list because ConnectTriggers reads its widget pointers. The
// layout description is requested twice, once to build the form and once for the preferred size.
CreateHologramRemoveBGMainView::CreateHologramRemoveBGMainView(QWidget* parent)
    : RemoveBGMainView(parent)
    , m_form(BuildRemoveBGForm(this, CreateMainFormLayout()))
{
    SetContent(this);
    SetPreferredSize(CreateMainFormLayout().preferredSize);
    ConnectTriggers();
}

CreateHologramRemoveBGMainView::~CreateHologramRemoveBGMainView() = default;

// Held weakly, so the view does not keep its delegate alive; Forward has to cope with one that has
// expired.
void CreateHologramRemoveBGMainView::SetDelegate(std::weak_ptr<ICreateHologramRemoveBGMainViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

// The page belongs to the form, so callers must not delete it or use it after the view is gone.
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

// Must run once only: Qt keeps duplicate connections, so a second call would forward each click
// twice.
void CreateHologramRemoveBGMainView::ConnectTriggers()
{
    using View = CreateHologramRemoveBGMainView;
    RemoveBGMainWidget* page = m_form.mainPage;
    connect(m_form.createHologram, &QPushButton::clicked, this, &View::OnCreateHologramClicked);
    // Clicking the second step in the step bar does the same as the create button, so both share
    // one slot and cannot drift apart.
    connect(m_form.steps->GetSecondStep(), &ProcessStepWidget::SignalLeftMouseButtonClick, this,
            &View::OnCreateHologramClicked);
    connect(m_form.back, &QPushButton::clicked, this, &View::OnBackClicked);
    connect(page, &RemoveBGMainWidget::SignalUpdateApiKeyClicked, this, &View::OnUpdateApiKeyClicked);
    connect(page, &RemoveBGMainWidget::SignalUseServiceClicked, this, &View::OnUseRemoveBGClicked);
    connect(page, &RemoveBGMainWidget::SignalResetAccountClicked, this, &View::OnResetAccountClicked);
    connect(page, &RemoveBGMainWidget::SignalAboutRemoveBGClicked, this, &View::OnAboutRemoveBGClicked);
    connect(m_form.cancel, &QPushButton::clicked, this, &View::OnCancelClicked);
}

// The result of Forward is ignored here and in the slots below: once the delegate is gone the
// click simply has no effect, and the page can still be closed through OnWindowClosed.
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
