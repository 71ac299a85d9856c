#include "screens/account/accountscreen/AccountForm.h"

#include "screens/account/accountscreen/PlanItem.h"
#include "widgets/icons/SvgLoading.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("VexaAccount", text);
}

QFrame* MakeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

QFrame* MakeLine(QWidget* parent, const char* name)
{
    QFrame* line = MakeFrame(parent, name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return line;
}

} // namespace

void AccountForm::Setup(QWidget* host)
{
    InitAccountIcons();
    host->setObjectName(QStringLiteral("VexaAccount"));
    host->resize(843, 355);
    host->setWindowTitle(Tr("Account"));
    auto* hostLayout = new QVBoxLayout(host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->setSpacing(0);

    scrollArea = new QScrollArea(host);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    scrollArea->setWidgetResizable(true);
    hostLayout->addWidget(scrollArea);

    mainScrollWidget = new QWidget;
    mainScrollWidget->setObjectName(QStringLiteral("mainScrollWidget"));
    auto* scrollLayout = new QVBoxLayout(mainScrollWidget);
    scrollLayout->setContentsMargins(0, 0, 0, 0);
    frMain = MakeFrame(mainScrollWidget, "frMain");
    frMain->setLineWidth(0);
    scrollLayout->addWidget(frMain);
    auto* mainLayout = new QVBoxLayout(frMain);
    mainLayout->setSpacing(10);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    frTitle = MakeFrame(frMain, "frTitle");
    auto* titleLayout = new QHBoxLayout(frTitle);
    titleLayout->setContentsMargins(30, 0, 30, 0);
    lblTitle = MakeLabel(frTitle, "lblTitle", QStringLiteral("User Name"));
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblTitle->setMargin(3);
    lblTitle->setIndent(0);
    lblTitle->setScaledContents(true);
    lblTitle->setOpenExternalLinks(true);
    titleLayout->addWidget(lblTitle);
    titleLayout->addStretch(1);
    btnEditAccount = MakeButton(frTitle, "btnEditAccount", Tr("Edit Account"));
    btnEditAccount->setCursor(Qt::PointingHandCursor);
    btnEditAccount->setStyleSheet(
        QStringLiteral("QPushButton {background: transparent; color: rgb(34, 34, 34);}"));
    titleLayout->addWidget(btnEditAccount);
    mainLayout->addWidget(frTitle);

    frDescription = MakeFrame(frMain, "frDescription");
    auto* descriptionLayout = new QHBoxLayout(frDescription);
    descriptionLayout->setContentsMargins(30, 0, 30, 0);
    lblDescription = MakeLabel(frDescription, "lblDescription", QStringLiteral("Public profile"));
    lblDescription->setOpenExternalLinks(true);
    descriptionLayout->addWidget(lblDescription);
    mainLayout->addWidget(frDescription);

    frNextPayment = MakeFrame(frMain, "frNextPayment");
    frNextPayment->setLineWidth(0);
    auto* paymentLayout = new QHBoxLayout(frNextPayment);
    paymentLayout->setContentsMargins(30, 0, 30, 0);
    lblNextPayment = MakeLabel(frNextPayment, "lblNextPayment", Tr("Next payment date:"));
    QFont bold = lblNextPayment->font();
    bold.setWeight(75);
    lblNextPayment->setFont(bold);
    lblNextPaymentDate = MakeLabel(frNextPayment, "lblNextPaymentDate", QStringLiteral("Jan 01, 2000 00:00:00"));
    paymentLayout->addWidget(lblNextPayment);
    paymentLayout->addWidget(lblNextPaymentDate, 100);
    mainLayout->addWidget(frNextPayment);

    frPlans = MakeFrame(frMain, "frPlans");
    auto* plansOuter = new QVBoxLayout(frPlans);
    plansOuter->setContentsMargins(30, 0, 30, 0);
    QFrame* plans2 = MakeFrame(frPlans, "frPlans_2");
    auto* plansLayout = new QVBoxLayout(plans2);
    plansLayout->setSpacing(15);
    plansLayout->setContentsMargins(0, 10, 0, 0);
    auto* captionRow = new QHBoxLayout;
    captionRow->addWidget(MakeLine(plans2, "frLine1"));
    lblFrPlansCaption = MakeLabel(plans2, "lblFrPlansCaption", Tr("Subscription Plans"));
    lblFrPlansCaption->setAlignment(Qt::AlignCenter);
    captionRow->addWidget(lblFrPlansCaption);
    captionRow->addWidget(MakeLine(plans2, "frLine2"));
    plansLayout->addLayout(captionRow);
    lblPlanDescription =
        MakeLabel(plans2, "lblPlanDescription", Tr("Find the right pricing plan for your business"));
    lblPlanDescription->setAlignment(Qt::AlignCenter);
    plansLayout->addWidget(lblPlanDescription);
    frPlanItems = MakeFrame(plans2, "frPlanItems");
    planItemsLayout = new QHBoxLayout(frPlanItems);
    planItemsLayout->setSpacing(10);
    planItemsLayout->setContentsMargins(10, 10, 10, 10);
    plansLayout->addWidget(frPlanItems);
    plansOuter->addWidget(plans2);
    mainLayout->addWidget(frPlans);

    frPeriod = MakeFrame(frMain, "frPeriod");
    auto* periodOuter = new QHBoxLayout(frPeriod);
    periodOuter->setContentsMargins(30, 0, 30, 0);
    auto* pricing = new QWidget(frPeriod);
    pricing->setObjectName(QStringLiteral("wgtPricing"));
    auto* pricingLayout = new QHBoxLayout(pricing);
    pricingLayout->addStretch(1);
    lblMonthly = MakeLabel(pricing, "lblMonthly", Tr("Monthly Pricing"));
    lblMonthly->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pricingLayout->addWidget(lblMonthly);
    frToggleBtn = MakeFrame(pricing, "frToggleBtn");
    frToggleBtn->setFixedSize(50, 27);
    auto* toggleLayout = new QHBoxLayout(frToggleBtn);
    toggleLayout->setContentsMargins(3, 0, 3, 0);
    pricingLayout->addWidget(frToggleBtn);
    lblAnnual = MakeLabel(pricing, "lblAnnual", Tr("Annual Pricing"));
    pricingLayout->addWidget(lblAnnual);
    pricingLayout->addStretch(1);
    periodOuter->addWidget(pricing);
    mainLayout->addWidget(frPeriod);

    frTerms = MakeFrame(frMain, "frTerms");
    auto* termsLayout = new QVBoxLayout(frTerms);
    termsLayout->setContentsMargins(30, 0, 30, 20);
    txtTerms = MakeLabel(frTerms, "txtTerms", Tr("#AccountsTermsText"));
    txtTermsNote = MakeLabel(frTerms, "txtTermsNote", QString());
    for (QLabel* label : {txtTerms, txtTermsNote}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        termsLayout->addWidget(label);
    }
    mainLayout->addWidget(frTerms);

    frButtons = MakeFrame(frMain, "frButtons");
    auto* buttonsLayout = new QHBoxLayout(frButtons);
    buttonsLayout->setSpacing(20);
    buttonsLayout->setContentsMargins(30, 20, 30, 20);
    btnHistory = MakeButton(frButtons, "btnHistory", Tr("See your payment history"));
    btnHistory->setCursor(Qt::PointingHandCursor);
    btnHistory->setIcon(QIcon(LoadSvgPixmap(QStringLiteral(":/Revidovuz/icons/grey/account/history.svg"),
                                            QSize(32, 21))));
    btnHistory->setIconSize(QSize(32, 21));
    lblModelCount = MakeLabel(frButtons, "lblModelCount", QStringLiteral("Available models: 0"));
    btnBuyExtra = MakeButton(frButtons, "btnBuyExtra", Tr("Buy extra models"));
    btnClose = MakeButton(frButtons, "btnClose", Tr("Close window"));
    btnLogout = MakeButton(frButtons, "btnLogout", Tr("Log out"));
    buttonsLayout->addWidget(btnHistory);
    buttonsLayout->addWidget(lblModelCount);
    buttonsLayout->addWidget(btnBuyExtra);
    buttonsLayout->addStretch(1);
    buttonsLayout->addWidget(btnClose);
    buttonsLayout->addWidget(btnLogout);
    mainLayout->addWidget(frButtons);

    scrollArea->setWidget(mainScrollWidget);
}
