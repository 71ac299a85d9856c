#include "screens/account/SignInPresenter.h"

#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/account/SavedAccounts.h"
#include "screens/account/internetoptions/InternetOptionsInteractor.h"
#include "screens/account/internetoptions/InternetOptionsPresenter.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SignInPresenter::SignInPresenter(QWidget* parent)
    : m_view(new QDialog(parent))
{
    m_view->setObjectName(QStringLiteral("SignInView"));
    m_view->setWindowTitle(GetApplicationName());
    auto* layout = new QVBoxLayout(m_view);

    auto* logins = new QComboBox(m_view);
    logins->setObjectName(QStringLiteral("cbLogin"));
    logins->setEditable(true);
    const SavedAccounts& accounts = SavedAccounts::Instance();
    logins->addItems(accounts.GetUsers());
    logins->setCurrentText(accounts.GetCurrentUser());
    layout->addWidget(new QLabel(TranslatorMessage::Tr(QStringLiteral("#Login")), m_view));
    layout->addWidget(logins);

    m_workOffline = new QPushButton(TranslatorButton::Tr(QStringLiteral("Skip and work offline")), m_view);
    m_workOffline->setObjectName(QStringLiteral("btnWorkOffline"));
    m_workOffline->setDefault(true);
    layout->addWidget(m_workOffline);
    connect(m_workOffline, &QPushButton::clicked, m_view, &QDialog::accept);

    // Multi-device connection joins the dialog with the multi-device
    // layer; until then the button is shown but cannot be used.
    m_connectDevices = new QPushButton(TranslatorButton::Tr(QStringLiteral("Connect devices")), m_view);
    m_connectDevices->setObjectName(QStringLiteral("btnConnectDevices"));
    m_connectDevices->setEnabled(false);
    m_connectDevices->setVisible(false);
    layout->addWidget(m_connectDevices);

    m_internetOptions = new QPushButton(QStringLiteral("Internet Options"), m_view);
    m_internetOptions->setObjectName(QStringLiteral("btnInternetOptions"));
    layout->addWidget(m_internetOptions);
    connect(m_internetOptions, &QPushButton::clicked, m_view, [this] {
        InternetOptionsPresenter options;
        options.Create(m_view);
        options.ShowView();
        options.Release();
    });
}

SignInPresenter::~SignInPresenter()
{
    delete m_view;
}

void SignInPresenter::SetOptions(bool first, bool second)
{
    m_firstOption = first;
    m_secondOption = second;
}

void SignInPresenter::ShowConnectDevices(bool visible)
{
    m_connectDevices->setVisible(visible);
}

int SignInPresenter::Exec()
{
    // Every request from here on goes through the proxy the user chose.
    InternetOptionsInteractor().Apply();
    return m_view->exec() == QDialog::Accepted ? 1 : 0;
}
