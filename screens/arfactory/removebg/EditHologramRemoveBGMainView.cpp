/*
 * Builds the service page and passes its buttons' and links' signals to the presenter. Each signal
 * wired in ConnectTriggers reaches a slot of the view, and the slots defined here do nothing but
 * Forward to the matching delegate method. The page keeps no state of its own beyond the form and
 * the weak delegate, so what a click leads to is decided by the presenter.
 */
#include "screens/arfactory/removebg/EditHologramRemoveBGMainView.h"

#include "widgets/hologram/RemoveBGMainWidget.h"

#include <QPushButton>

EditHologramRemoveBGMainView::EditHologramRemoveBGMainView(QWidget* parent)
    : RemoveBGMainView(parent)
    , m_form(BuildRemoveBGForm(this, EditMainFormLayout()))
{
    SetContent(this);
    SetPreferredSize(EditMainFormLayout().preferredSize);
    // Comes after the form is built, since it connects the widgets that m_form points to.
    ConnectTriggers();
}

EditHologramRemoveBGMainView::~EditHologramRemoveBGMainView() = default;

void EditHologramRemoveBGMainView::SetDelegate(std::weak_ptr<IEditHologramRemoveBGMainViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

RemoveBGMainWidget* EditHologramRemoveBGMainView::GetPageWidget() const
{
    // The widget belongs to the form, so callers only borrow it.
    return m_form.mainPage;
}

void EditHologramRemoveBGMainView::ApplyStyle()
{
    ApplyRemoveBGFormStyle(m_form);
}

void EditHologramRemoveBGMainView::OnWindowClosed()
{
    // With the presenter gone nobody else could close the page.
    if (!Forward(m_delegate, &IEditHologramRemoveBGMainViewDelegate::OnWindowClosed))
        CloseDialog();
}

void EditHologramRemoveBGMainView::ConnectTriggers()
{
    using View = EditHologramRemoveBGMainView;
    RemoveBGMainWidget* page = m_form.mainPage;
    // Named slots rather than lambdas, so other code can trigger the same actions without a click.
    connect(m_form.back, &QPushButton::clicked, this, &View::OnBackClicked);
    connect(page, &RemoveBGMainWidget::SignalUpdateApiKeyClicked, this, &View::OnUpdateApiKeyClicked);
    connect(page, &RemoveBGMainWidget::SignalUseServiceClicked, this, &View::OnUseRemoveBGClicked);
    connect(page, &RemoveBGMainWidget::SignalResetAccountClicked, this, &View::OnResetAccountClicked);
    connect(page, &RemoveBGMainWidget::SignalAboutRemoveBGClicked, this, &View::OnAboutRemoveBGClicked);
    // Cancel has no forwarding slot in this class; it uses the inherited OnCancelClicked.
    connect(m_form.cancel, &QPushButton::clicked, this, &View::OnCancelClicked);
}

void EditHologramRemoveBGMainView::OnBackClicked()
{
    // The result of Forward is ignored here and in the slots below: without a presenter a click
    // has no effect, and only OnWindowClosed has a fallback.
    Forward(m_delegate, &IEditHologramRemoveBGMainViewDelegate::OnBackClicked);
}

void EditHologramRemoveBGMainView::OnUpdateApiKeyClicked()
{
    Forward(m_delegate, &IEditHologramRemoveBGMainViewDelegate::OnUpdateApiKeyClicked);
}

void EditHologramRemoveBGMainView::OnUseRemoveBGClicked()
{
    Forward(m_delegate, &IEditHologramRemoveBGMainViewDelegate::OnUseRemoveBGClicked);
}

void EditHologramRemoveBGMainView::OnResetAccountClicked()
{
    Forward(m_delegate, &IEditHologramRemoveBGMainViewDelegate::OnResetAccountClicked);
}

void EditHologramRemoveBGMainView::OnAboutRemoveBGClicked()
{
    Forward(m_delegate, &IEditHologramRemoveBGMainViewDelegate::OnAboutRemoveBGClicked);
}
