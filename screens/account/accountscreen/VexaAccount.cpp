#include "screens/account/accountscreen/VexaAccount.h"

#include "Sources/Utils/RegService/RegService.h"
#include "screens/account/SignInGate.h"
#include "screens/account/buyextramodels/VexaBuyExtraModels.h"
#include "screens/account/payment/PaymentService.h"
#include "screens/account/paymenthistory/PaymentHistoryPresenter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VexaAccount::VexaAccount(SharedUserInfo user, QWidget* parent)
    : QDialog(parent)
    , m_user(std::move(user))
    , m_userLabel(new QLabel(this))
    , m_buyExtraModels(new QPushButton(QCoreApplication::translate("VexaAccount", "Buy extra models"), this))
    , m_paymentHistory(new QPushButton(QCoreApplication::translate("VexaAccount", "Payment history"), this))
    , m_close(new QPushButton(QCoreApplication::translate("VexaAccount", "Close"), this))
{
    setObjectName(QStringLiteral("VexaAccount"));
    setWindowTitle(QCoreApplication::translate("VexaAccount", "Account"));
    m_userLabel->setObjectName(QStringLiteral("lblUserName"));
    m_buyExtraModels->setObjectName(QStringLiteral("btnBuyExtraModels"));
    m_paymentHistory->setObjectName(QStringLiteral("btnPaymentHistory"));
    m_close->setObjectName(QStringLiteral("btnClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_userLabel);
    layout->addWidget(m_buyExtraModels);
    layout->addWidget(m_paymentHistory);
    layout->addWidget(m_close);
    connect(m_buyExtraModels, &QPushButton::clicked, this, &VexaAccount::OnBuyExtraModels);
    connect(m_paymentHistory, &QPushButton::clicked, this, &VexaAccount::OnShowHistory);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    ShowUser();
}

VexaAccount::~VexaAccount() = default;

void VexaAccount::ShowUser()
{
    m_userLabel->setText(m_user ? m_user->GetAliasOrUserName() : QString());
}

int VexaAccount::Exec()
{
    if (m_user && SignInGate::Instance().State() != 0 && RegService::Instance().RefreshUserQuietly(m_user))
        ShowUser();
    return exec();
}

void VexaAccount::OnBuyExtraModels()
{
    if (!m_user)
        return;
    SharedPlanData plan = m_user->planInfo;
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

void VexaAccount::OnShowHistory()
{
    setEnabled(false);
    {
        PaymentHistoryPresenter history(m_user, parentWidget());
        history.ShowHistory();
    }
    setEnabled(true);
}
