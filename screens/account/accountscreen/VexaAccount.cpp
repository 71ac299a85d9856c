#include "screens/account/accountscreen/VexaAccount.h"

#include "Sources/Utils/RegService/RegService.h"
#include "screens/account/SignInGate.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VexaAccount::VexaAccount(SharedUserInfo user, QWidget* parent)
    : QDialog(parent)
    , m_user(std::move(user))
    , m_userLabel(new QLabel(this))
    , m_close(new QPushButton(QCoreApplication::translate("VexaAccount", "Close"), this))
{
    setObjectName(QStringLiteral("VexaAccount"));
    setWindowTitle(QCoreApplication::translate("VexaAccount", "Account"));
    m_userLabel->setObjectName(QStringLiteral("lblUserName"));
    m_close->setObjectName(QStringLiteral("btnClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_userLabel);
    layout->addWidget(m_close);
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
