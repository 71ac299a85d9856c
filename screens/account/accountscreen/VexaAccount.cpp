/*
 * Runs the account dialog: it loads the plans, builds a card for each one on offer, and keeps
 * prices and buttons in step with the price mode and the user's own plan. The first
 * SetDefaultTitle call starts Init, where UpdateSubscription has to fill m_plans and m_cards
 * before SetPriceMode walks them. A card keeps only its plan's kind and level, so the plan is
 * looked up again by level whenever it is needed. User actions arrive as signals of the view,
 * wired in ConnectView. The user record is shared with the dialogs and services opened from here.
 */
#include "screens/account/accountscreen/VexaAccount.h"

#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/WebLinks/LinkMarkup.h"
#include "Sources/Utils/WebLinks/Links.h"
#include "screens/account/SignInGate.h"
#include "screens/account/accountinfo/PublicProfileLink.h"
#include "screens/account/accountinfo/VexaAccountInfo.h"
#include "screens/account/accountscreen/AccountView.h"
#include "screens/account/accountscreen/PlanItem.h"
#include "screens/account/buyextramodels/VexaBuyExtraModels.h"
#include "screens/account/logout/VexaLogout.h"
#include "screens/account/payment/PaymentService.h"
#include "screens/account/paymenthistory/PaymentHistoryPresenter.h"
#include "viewmodes/core/ModeHistory.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace {

// Compared with a plan's level, while the tests for kind 4 look at the other field; an enterprise
// plan built here carries both.
constexpr int kEnterpriseLevel = 40;
constexpr int k3DViewMode = 15;

QString Tr(const char* text)
{
    return QCoreApplication::translate("VexaAccount", text);
}

void ShowMessage(const QString& key)
{
    VexaMessageBox box(QString(), key, nullptr);
    ExecMessageBox(&box);
}

// Skips null entries and returns the first match, so with two plans of one level the earlier one
// wins. Null means that the level is not on offer.
SharedPlanData FirstOfLevel(const std::vector<SharedPlanData>& plans, int level)
{
    for (const SharedPlanData& plan : plans) {
        if (plan && plan->level == level)
            return plan;
    }
    return nullptr;
}

// The shortest form of the amount: 19.99 stays "19.99", 20 becomes "20".
QString AmountText(float amount)
{
    // Six significant digits hide the rounding of the float: 19.99 widens to about 19.9899998 and
    // still prints as "19.99".
    return QString::number(static_cast<double>(amount), 'g', 6);
}

} // namespace

VexaAccount::VexaAccount(SharedUserInfo user, QWidget* parent)
    : IVexaDialogScrollArea(parent, DefaultDialogFlags | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , RegErrorProcessing(this)
    , m_view(std::make_unique<AccountView>(this))
    , m_user(std::move(user))
{
    // Without a user the view exists but nothing is wired or loaded, and Exec returns at once.
    if (!m_user)
        return;
    SetScrollArea(m_view->Form().scrollArea);
    ConnectView();
}

VexaAccount::~VexaAccount()
{
    // The cards live in the view's layout: they go before the view's form.
    m_cards.clear();
    m_captions.reset();
}

void VexaAccount::ConnectView()
{
    AccountView* view = m_view.get();
    connect(view, &AccountView::Close, this, &QDialog::close);
    connect(view, &AccountView::BuyExtraModels, this, &VexaAccount::OnBuyExtraModels);
    connect(view, &AccountView::ShowHistory, this, &VexaAccount::OnShowHistory);
    connect(view, &AccountView::Logout, this, &VexaAccount::OnLogoutClicked);
    connect(view, &AccountView::EditAccount, this, &VexaAccount::OnEditAccountClicked);
    connect(view, &AccountView::SwitchPriceMode, this, &VexaAccount::OnSwitchPriceMode);
    // These four signals share one signature, so a single loop can connect them. None of them
    // changes a plan here; they all lead to the pricing page.
    for (auto signal : {&AccountView::ShowAllClicked, &AccountView::ActivateFreePlan,
                        &AccountView::ActivatePremiumPlan, &AccountView::ActivateBusinessPlan})
        connect(view, signal, this, [] { Links::OpenPricingPage(); });
    connect(view, &AccountView::ActivateEnterprisePlan, this, [] { Links::OpenContactPage(); });
}

QPushButton* VexaAccount::BuyExtraModelsButton() const
{
    return m_view->Form().btnBuyExtra;
}

QPushButton* VexaAccount::PaymentHistoryButton() const
{
    return m_view->Form().btnHistory;
}

QPushButton* VexaAccount::CloseButton() const
{
    return m_view->Form().btnClose;
}

void VexaAccount::SetDefaultTitle()
{
    // The content is set once; the hook runs the screen's loading then.
    if (m_initialised)
        return;
    // Set before Init runs, so that a further call of the hook during the loading does not start
    // it again.
    m_initialised = true;
    Init();
}

void VexaAccount::ApplyStyle()
{
    m_view->ApplyStyle();
}

void VexaAccount::SetContentEnabled(bool enabled)
{
    m_view->MainFrame()->setEnabled(enabled);
}

void VexaAccount::FitToScreen()
{
    // Goes first because it changes the fixed row heights, which the base's step should already
    // find in place.
    AlignPlanRows();
    IVexaDialogScrollArea::FitToScreen();
}

QString VexaAccount::MakePublicProfileLink() const
{
    return m_user ? PublicProfileAddress(*m_user) : QString();
}

void VexaAccount::Init()
{
    m_view->AllowHorizontalScroll();
    // Has to precede the calls below: it fills the plans that PriceModeOfUser searches, the cards
    // that SetPriceMode updates and the enterprise flag that SetContext receives.
    UpdateSubscription();
    m_view->SetUserName(m_user->GetDisplayName());
    m_view->SetProfileLink(MakePublicProfileLink());

    SetPriceMode(PriceModeOfUser());

    // Either the current or the home mode is enough to count as opened from the 3D view.
    const bool from3DView = GetCurrentViewModeId() == k3DViewMode || GetHomeViewModeId() == k3DViewMode;
    m_view->SetContext(from3DView, m_enterpriseUser);

    // The screen is already filled from the data at hand, so a failed refresh leaves that content
    // in place and only reports the error.
    if (RegService::Instance().RefreshUser(m_user)) {
        if (!m_plans.empty()) {
            // The refresh may be what brings the user's plan (the first
            // open after a sign-in): the cards mark it now.
            SetPriceMode(PriceModeOfUser());
            m_view->SetModelCount(m_user->models);
        } else {
            const QString text = QStringLiteral("Plans should be initialised");
            ProcessErrorKind(0, orbqApi::OrbError(text, text, 0));
        }
    } else {
        ProcessErrorKind(10, RegService::Instance().GetLastError());
    }
}

int VexaAccount::PriceModeOfUser() const
{
    // The plan id decides: a user whose plan equals some plan's yearId gets 1. The monthly id is
    // tested first, so a plan with the same id for both counts as monthly, and an unknown id also
    // gives 0. The entries need no null check because LoadPlans removes nulls.
    for (const SharedPlanData& plan : m_plans) {
        if (plan->monthId == m_user->plan)
            return 0;
        if (plan->yearId == m_user->plan)
            return 1;
    }
    return 0;
}

void VexaAccount::UpdateSubscription()
{
    // The stored value is in milliseconds since the epoch. The comparison is made in UTC, and the
    // date is converted to local time only for display.
    const QDateTime nextCycle =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(m_user->nextCycle), Qt::UTC);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (nextCycle.isValid() && nextCycle < now)
        m_expired = true;
    // Must be known before BuildPlanCards, which chooses the set of cards by it.
    m_enterpriseUser = m_user->planInfo && m_user->planInfo->kind == 4;

    LoadPlans();
    BuildPlanCards();

    // -1 stands for a user without plan details. It passes the test below, so such a user still
    // gets the payment line, whereas kinds 0 and 4 do not.
    const int kind = m_user->planInfo ? m_user->planInfo->kind : -1;
    if (kind != 0 && kind != 4 && nextCycle.isValid()) {
        if (nextCycle < now) {
            m_expired = true;
            m_view->ShowSubscriptionExpired();
        } else {
            // Reached also when both times are equal: a cycle ending exactly now is not yet
            // counted as expired.
            m_view->SetNextPaymentDate(nextCycle.toLocalTime());
        }
        m_view->ShowNextPayment();
    } else {
        m_view->HideNextPayment();
    }
}

void VexaAccount::LoadPlans()
{
    PaymentService payments;
    payments.SetUserInfo(m_user);
    m_plans = payments.RequestPlans(true);
    // Removing nulls once here lets the loops over m_plans dereference the entries directly.
    m_plans.erase(std::remove(m_plans.begin(), m_plans.end(), nullptr), m_plans.end());
    // A plan supplied by the service takes precedence; the one below is made up only when the list
    // has none of this level.
    if (FirstOfLevel(m_plans, kEnterpriseLevel))
        return;
    auto enterprise = std::make_shared<PlanData>(kEnterpriseLevel);
    enterprise->kind = 4;
    enterprise->monthId = m_enterprise;
    enterprise->yearId = m_enterprise;
    enterprise->noWatermark = true;
    enterprise->unlistedModels = true;
    enterprise->hdzoom = true;
    enterprise->title = Tr("Enterprise");
    // An enterprise user's own ids replace the placeholder, so PriceModeOfUser can find that plan
    // in the list.
    if (m_user->planInfo && m_user->planInfo->kind == 4) {
        enterprise->monthId = m_user->planInfo->monthId;
        enterprise->yearId = m_user->planInfo->yearId;
    }
    m_plans.push_back(std::move(enterprise));
}

void VexaAccount::AddCardOfLevel(int level)
{
    // A level that the list lacks simply gets no card.
    if (SharedPlanData plan = FirstOfLevel(m_plans, level))
        m_cards.emplace_back(m_view->CreatePlanCard(plan));
}

void VexaAccount::BuildPlanCards()
{
    // On a rebuild the old cards and captions are deleted before new ones are laid out. The view
    // creates these widgets, but this class owns them.
    m_cards.clear();
    m_captions.reset(m_view->CreateCaptionsColumn());
    // Cards are laid out in the order of these calls: enterprise, then levels 0, 30 and 35. An
    // enterprise user sees just the first, without the "show all" button.
    AddCardOfLevel(kEnterpriseLevel);
    if (m_enterpriseUser) {
        m_captions->Button()->setVisible(false);
    } else {
        for (int level : {0, 30, 35})
            AddCardOfLevel(level);
    }
    adjustSize();
}

SharedPlanData VexaAccount::FindPlanOfCard(const PlanInfoItem& card) const
{
    return FirstOfLevel(m_plans, card.Level());
}

void VexaAccount::SetPriceMode(int mode)
{
    // Stored before the cards are updated, since OnSwitchPriceMode later derives the opposite mode
    // from it.
    m_priceMode = mode;
    m_view->SetPriceMode(mode);
    for (const std::unique_ptr<PlanInfoItem>& card : m_cards) {
        UpdateCardPrice(*card, mode);
        UpdateCardButton(*card);
    }
    // Comes last because new prices and button texts can change how wide the cards need to be.
    FitWidth();
}

void VexaAccount::UpdateCardPrice(PlanInfoItem& card, int mode)
{
    const SharedPlanData plan = FindPlanOfCard(card);
    // Kinds 0 and 4 have no amount to show and keep the price text they already have.
    if (!plan || plan->kind == 0 || plan->kind == 4)
        return;
    // The translated text has to contain the %1 marker that arg fills with the amount. A mode
    // other than 0 or 1 leaves the price as it was.
    if (mode == 0)
        card.SetPriceText(Tr("#PricePerMonth").arg(AmountText(plan->monthAmount)));
    else if (mode == 1)
        card.SetPriceText(Tr("#PricePerYear").arg(AmountText(plan->yearAmount)));
}

void VexaAccount::UpdateCardButton(PlanInfoItem& card)
{
    const SharedPlanData plan = FindPlanOfCard(card);
    const SharedPlanData& own = m_user->planInfo;
    // Both kind and level must match, and this test comes first: the user's own plan is shown as
    // current even when it is the free or the enterprise one.
    if (own && plan && plan->kind == own->kind && plan->level == own->level) {
        m_view->SetCurrentButton(&card);
        return;
    }
    // Kind 4 offers contact, kind 0 activation, and any other kind a purchase.
    if (card.Kind() == 4)
        m_view->SetEnterpriseButton(&card);
    else if (card.Kind() != 0)
        m_view->SetBuyButton(&card);
    else
        m_view->SetActivateButton(&card);
}

void VexaAccount::AlignPlanRows()
{
    // Nothing to align until the cards have been built.
    if (!m_captions)
        return;
    std::vector<PlanItem*> items{m_captions.get()};
    for (const std::unique_ptr<PlanInfoItem>& card : m_cards)
        items.push_back(card.get());
    // Two passes per row: find the tallest, then give that height to all. If a two-line caption
    // needs 34 and the cards need 20, each column gets 34, so the icons stay level with their
    // captions.
    for (int row = 0; row < PlanItem::kRowCount; ++row) {
        int height = 0;
        for (PlanItem* item : items)
            height = std::max(height, item->RowHeight(row));
        for (PlanItem* item : items)
            item->SetRowHeight(row, height);
    }
}

void VexaAccount::OnSwitchPriceMode()
{
    // Toggles between 0 and 1; any other stored mode is left alone.
    if (m_priceMode == 0)
        SetPriceMode(1);
    else if (m_priceMode == 1)
        SetPriceMode(0);
}

void VexaAccount::OnShowAllClicked()
{
    Links::OpenPricingPage();
}

void VexaAccount::OnBuyExtraModels()
{
    if (!m_user)
        return;
    // Tested before the plan is looked up, so an expired subscription ends with the message and
    // causes no request.
    if (m_expired) {
        ShowMessage(QStringLiteral("#SubscriptionExpired"));
        return;
    }
    SharedPlanData plan = m_user->planInfo;
    // The plan details can be absent although the plan id is known; then the service is asked for
    // them. If it finds nothing either, no dialog opens.
    if (!plan) {
        PaymentService payments;
        payments.SetUserInfo(m_user);
        plan = payments.FindPlan(m_user->plan);
    }
    if (!plan)
        return;
    VexaBuyExtraModels dialog(m_user, plan, this);
    dialog.Exec();
}

void VexaAccount::OnEditAccountClicked()
{
    // A result of 0 ends the action before the editor is created.
    if (SignInGate::Instance().EnsureSignedIn(parentWidget(), true, true) == 0)
        return;
    VexaAccountInfo details(m_user, this);
    // The name is read again after an accepted edit because the editor works on the same user
    // record.
    if (details.Exec() == QDialog::Accepted)
        m_view->SetUserName(m_user->GetDisplayName());
}

void VexaAccount::OnLogoutClicked()
{
    {
        VexaLogout logout;
        DoLogout(false);
    }
    // Closes the screen once the helper object of the inner block is gone.
    reject();
}

void VexaAccount::OnShowHistory()
{
    // Keeps the screen's controls inactive while the history is up; the inner block destroys the
    // presenter before they come back.
    SetContentEnabled(false);
    {
        PaymentHistoryPresenter history(m_user, parentWidget());
        history.ShowHistory();
    }
    SetContentEnabled(true);
}

int VexaAccount::Exec()
{
    if (!m_user)
        return 0;
    const int result = exec();
    // Checked after the dialog has closed, since the user may have logged out in it; then there is
    // nobody to update.
    if (SignInGate::Instance().State() != 0)
        RegService::Instance().UpdateCurrentUser();
    return result;
}

void VexaAccount::CancelSubscription(const QString& planId)
{
    VexaMessageBoxYesNo question(QString(), QStringLiteral("#CancelSubscriptionQuestion"), nullptr);
    // Any answer but acceptance leaves the plan as it is, before a request is made.
    if (!ExecMessageBoxAccepted(&question))
        return;
    SetContentEnabled(false);
    PaymentService payments;
    payments.SetUserInfo(m_user);
    QString approvalUrl;
    if (payments.SwitchPlan(planId, approvalUrl)) {
        ShowMessage(QStringLiteral("#FreeAccountActivated"));
        // Ends the dialog with an accepted result but does not leave this function, so the content
        // is still enabled again below.
        accept();
    } else {
        ProcessErrorKind(0, payments.GetLastError());
    }
    SetContentEnabled(true);
}

void VexaAccount::ActivatePlan(const QString& planId)
{
    SetContentEnabled(false);
    PaymentService payments;
    payments.SetUserInfo(m_user);
    // The birthday has to parse in exactly this form: "1990.05.17" passes, while "1990-05-17" or
    // an empty text stops here without a request to switch.
    if (!QDate::fromString(m_user->birthday, QStringLiteral("yyyy.MM.dd")).isValid()) {
        ShowCannotMakePayment();
    } else {
        QString approvalUrl;
        if (payments.SwitchPlan(planId, approvalUrl)) {
            // Only a web link reaches the browser.
            if (!approvalUrl.isEmpty() && LinkMarkup::IsWebLink(approvalUrl)) {
                // The dialog is accepted only on this path; without a usable approval link it
                // stays open.
                Links::OpenUrl(Links::PageUrl(approvalUrl));
                accept();
            }
        } else {
            ProcessErrorKind(0, payments.GetLastError());
        }
    }
    SetContentEnabled(true);
}
