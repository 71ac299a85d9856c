#include "screens/account/accountscreen/AccountView.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/account/accountinfo/PublicProfileLink.h"
#include "screens/account/accountscreen/PlanItem.h"
#include "widgets/inputs/ToggleButton.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("VexaAccount", text);
}

void SetWeight(QWidget* widget, int weight)
{
    QFont font = widget->font();
    font.setWeight(weight);
    widget->setFont(font);
}

} // namespace

AccountView::AccountView(QWidget* host)
{
    m_form.Setup(host);
    m_switch = new ToggleButton(m_form.frToggleBtn);
    m_switch->setObjectName(QStringLiteral("priceSwitch"));
    m_switch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_form.frToggleBtn->layout()->addWidget(m_switch);
    m_switch->SetChecked(false);
    m_switch->SetKnobOnColor(QColor(25, 25, 25));

    connect(m_form.btnClose, &QPushButton::clicked, this, &AccountView::Close);
    connect(m_form.btnBuyExtra, &QPushButton::clicked, this, &AccountView::BuyExtraModels);
    connect(m_form.btnHistory, &QPushButton::clicked, this, &AccountView::ShowHistory);
    connect(m_form.btnLogout, &QPushButton::clicked, this, &AccountView::Logout);
    connect(m_form.btnEditAccount, &QPushButton::clicked, this, &AccountView::EditAccount);
    connect(m_switch, &ToggleButton::SignalToggled, this, &AccountView::SwitchPriceMode);
}

AccountView::~AccountView() = default;

void AccountView::SetContext(bool openedFrom3DView, bool enterpriseUser)
{
    const bool balance = !openedFrom3DView && !enterpriseUser;
    m_form.lblModelCount->setVisible(balance);
    m_form.btnBuyExtra->setVisible(balance);
    for (QWidget* widget : {static_cast<QWidget*>(m_form.btnHistory), static_cast<QWidget*>(m_form.lblPlanDescription),
                            static_cast<QWidget*>(m_form.frPeriod), static_cast<QWidget*>(m_form.frTerms)})
        widget->setVisible(!enterpriseUser);
    m_form.txtTermsNote->setText(
        Tr("#AccountsTermsNote").arg(QStringLiteral("$0.03"), QStringLiteral("$0.02")));
}

void AccountView::SetEnterpriseButton(PlanInfoItem* card)
{
    if (card)
        card->SetEnterpriseButton();
}

void AccountView::SetActivateButton(PlanInfoItem* card)
{
    if (card)
        card->SetActivateButton();
}

void AccountView::SetBuyButton(PlanInfoItem* card)
{
    if (card)
        card->SetBuyButton();
}

void AccountView::OnItemCreated(QWidget*)
{
}

QString AccountView::GroupedNumber(int number)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(number);
}

void AccountView::SetViewsText(const PlanData& plan, PlanInfoItem* card)
{
    if (!card)
        return;
    QString text;
    if (plan.kind == 4) {
        text = Tr("High traffic volume");
    } else {
        text = GroupedNumber(plan.views);
        if (plan.kind == 3 && plan.level == 30)
            text += QStringLiteral(" *");
        else if (plan.kind == 3 && plan.level == 35)
            text += QStringLiteral(" **");
    }
    card->Row(3)->setText(text);
}

void AccountView::ApplyStyle()
{
    ApplyLargeFont(m_form.lblTitle);
    ApplyLargeFont(m_form.lblFrPlansCaption);
    ApplyButtonStyle(m_form.btnClose, ButtonStyleWhiteBordered);
    ApplyButtonStyle(m_form.btnLogout, ButtonStyleBlack);
    ApplyButtonStyle(m_form.btnHistory, ButtonStyleLink);
    // Without a border rule the native frame is drawn behind the clear
    // background of these two link-like buttons.
    AppendStyleSheet(m_form.btnHistory, QStringLiteral("QPushButton {border: none;}"));
    AppendStyleSheet(m_form.btnEditAccount, QStringLiteral("QPushButton {border: none;}"));
    ApplyGreyTextColor(m_form.lblPlanDescription);
    ApplyGreyTextColor(m_form.txtTerms);
    ApplyGreyTextColor(m_form.txtTermsNote);
    ApplyWhitePanelStyle(m_form.frMain);
    ApplyLightPanelStyle(m_form.frButtons);
}

void AccountView::SetUserName(const QString& text)
{
    m_form.lblTitle->setText(text);
}

void AccountView::SetProfileLink(const QString& address)
{
    m_form.lblDescription->setTextFormat(Qt::RichText);
    m_form.lblDescription->setText(PublicProfileMarkup(address));
}

void AccountView::SetModelCount(int count)
{
    m_form.lblModelCount->setText(Tr("#AvailableModelsCount").arg(QString::number(count)));
}

void AccountView::SetNextPaymentDate(const QDateTime& time)
{
    ClearStyleSheet(m_form.lblNextPaymentDate);
    m_form.lblNextPaymentDate->setText(
        QLocale(QLocale::English, QLocale::UnitedStates).toString(time, QStringLiteral("MMM dd, yyyy hh:mm:ss")));
}

void AccountView::ShowSubscriptionExpired()
{
    ApplyTextColor(m_form.lblNextPaymentDate, QColor(231, 76, 60));
    m_form.lblNextPaymentDate->setText(Tr("#SubscriptionExpired_next_payment_label"));
}

void AccountView::ShowNextPayment()
{
    m_form.frNextPayment->setVisible(true);
}

void AccountView::HideNextPayment()
{
    m_form.frNextPayment->setVisible(false);
}

void AccountView::SetPriceMode(int mode)
{
    m_switch->SetChecked(mode == 1);
    SetWeight(m_form.lblAnnual, mode == 1 ? 63 : 50);
    SetWeight(m_form.lblMonthly, mode == 1 ? 50 : 63);
}

void AccountView::AllowHorizontalScroll()
{
    m_form.scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

PlanDescriptionItem* AccountView::CreateCaptionsColumn()
{
    auto* captions = new PlanDescriptionItem(m_form.frPlans);
    connect(captions, &PlanDescriptionItem::SignalShowAllFeatures, this, &AccountView::ShowAllClicked);
    OnItemCreated(captions);
    m_form.planItemsLayout->addWidget(captions);
    return captions;
}

std::vector<int> AccountView::PlanFeatureRows(const PlanData& plan)
{
    std::vector<int> rows;
    if (plan.noWatermark)
        rows.push_back(4);
    if (plan.unlistedModels)
        rows.push_back(5);
    if (plan.hdzoom)
        rows.push_back(6);
    if (plan.level > 34)
        rows.insert(rows.end(), {7, 8, 9});
    if (plan.kind == 4)
        rows.insert(rows.end(), {10, 11});
    return rows;
}

PlanInfoItem* AccountView::CreatePlanCard(const SharedPlanData& plan)
{
    if (!plan)
        return nullptr;
    auto* card = new PlanInfoItem(m_form.frPlans, plan->kind, plan->level);
    if (plan->kind == 0)
        connect(card, &PlanInfoItem::SignalActivate, this, &AccountView::ActivateFreePlan);
    else if (plan->kind == 3 && plan->level == 35)
        connect(card, &PlanInfoItem::SignalActivate, this, &AccountView::ActivateBusinessPlan);
    else if (plan->kind == 3 && plan->level == 30)
        connect(card, &PlanInfoItem::SignalActivate, this, &AccountView::ActivatePremiumPlan);
    else if (plan->kind == 4)
        connect(card, &PlanInfoItem::SignalActivate, this, &AccountView::ActivateEnterprisePlan);

    card->SetTitle(plan->title);
    if (plan->kind == 4)
        card->SetPriceText(Tr("Get a quote"));
    if (plan->kind == 4)
        card->SetNumberText(Tr("Unlimited"));
    else if (plan->kind == 0)
        card->SetNumber(5);
    else
        card->SetNumber(plan->embeddings);
    SetViewsText(*plan, card);

    if (plan->kind == 4) {
        card->SetAllRowsChecked(true);
    } else if (plan->kind == 0) {
        card->SetAllRowsChecked(false);
    } else {
        std::vector<int> rows = PlanFeatureRows(*plan);
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        card->SetCheckedRows(rows);
    }
    OnItemCreated(card);
    m_form.planItemsLayout->addWidget(card);
    return card;
}

void AccountView::SetCurrentButton(PlanInfoItem* card)
{
    if (card)
        card->SetCurrentButton();
}
