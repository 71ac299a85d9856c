#include "screens/account/SignInPresenter.h"

#include "Sources/Device/Dialogs/ConnectDevicesPresenter.h"
#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/account/ISignInInteractorDelegate.h"
#include "screens/account/SavedAccounts.h"
#include "screens/account/SignInInteractor.h"
#include "screens/account/internetoptions/InternetOptionsInteractor.h"
#include "screens/account/internetoptions/InternetOptionsPresenter.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/validation/FieldTypes.h"
#include "widgets/validation/Validator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The interactor's way back to the presenter; the presenter owns it and
// clears it before it goes.
class SignInInteractorDelegate : public ISignInInteractorDelegate
{
public:
    explicit SignInInteractorDelegate(SignInPresenter* presenter) : m_presenter(presenter) {}
    QString GetEmail() override { return m_presenter ? m_presenter->GetEmail() : QString(); }
    QString GetPassword() override { return m_presenter ? m_presenter->GetPassword() : QString(); }

private:
    QPointer<SignInPresenter> m_presenter;
};

constexpr int kChecked = 2;

} // namespace

SignInPresenter::SignInPresenter(QWidget* parent)
    : m_interactorDelegate(std::make_shared<SignInInteractorDelegate>(this))
    , m_interactor(std::make_unique<SignInInteractor>(m_interactorDelegate))
    , m_view(new QDialog(parent))
{
    m_view->setObjectName(QStringLiteral("SignInView"));
    m_view->setWindowTitle(GetApplicationName());
    auto* layout = new QVBoxLayout(m_view);

    m_login = new QComboBox(m_view);
    m_login->setObjectName(QStringLiteral("cbLogin"));
    m_login->setEditable(true);
    m_login->addItems(m_interactor->GetSavedLogins());
    m_login->setCurrentText(m_interactor->GetCurrentLogin());
    layout->addWidget(new QLabel(TranslatorMessage::Tr(QStringLiteral("#Login")), m_view));
    layout->addWidget(m_login);

    m_password = new QLineEdit(m_view);
    m_password->setObjectName(QStringLiteral("lePassword"));
    m_password->setEchoMode(QLineEdit::Password);
    layout->addWidget(new QLabel(TranslatorButton::Tr(QStringLiteral("Password")), m_view));
    layout->addWidget(m_password);

    m_savePassword = new QCheckBox(TranslatorButton::Tr(QStringLiteral("Save password")), m_view);
    m_savePassword->setObjectName(QStringLiteral("chkSavePassword"));
    const bool savePassword = m_interactor->GetUserSetting(QStringLiteral("SavePsw")).toBool();
    m_savePassword->setChecked(savePassword);
    // The saved password comes only from the secret store, and only while
    // the user wants it kept.
    if (savePassword && !m_login->currentText().isEmpty())
        m_password->setText(m_interactor->GetSavedPassword());
    layout->addWidget(m_savePassword);
    connect(m_savePassword, &QCheckBox::stateChanged, this, &SignInPresenter::OnSavePasswordChanged);

    m_forgot = new QPushButton(TranslatorButton::Tr(QStringLiteral("Forgot your password?")), m_view);
    m_forgot->setObjectName(QStringLiteral("btnForgotPsw"));
    m_forgot->setAutoDefault(false);
    layout->addWidget(m_forgot);
    connect(m_forgot, &QPushButton::clicked, this, &SignInPresenter::OnForgotPasswordClicked);

    m_signIn = new QPushButton(TranslatorButton::Tr(QStringLiteral("Sign in")), m_view);
    m_signIn->setObjectName(QStringLiteral("btnSignIn"));
    m_signIn->setDefault(true);
    layout->addWidget(m_signIn);
    connect(m_signIn, &QPushButton::clicked, this, &SignInPresenter::OnSignInClicked);

    m_workOffline = new QPushButton(TranslatorButton::Tr(QStringLiteral("Skip and work offline")), m_view);
    m_workOffline->setObjectName(QStringLiteral("btnWorkOffline"));
    m_workOffline->setAutoDefault(false);
    layout->addWidget(m_workOffline);
    connect(m_workOffline, &QPushButton::clicked, this, &SignInPresenter::OnWorkOfflineClicked);

    m_connectDevices = new QPushButton(TranslatorButton::Tr(QStringLiteral("Connect devices")), m_view);
    m_connectDevices->setObjectName(QStringLiteral("btnConnectDevices"));
    m_connectDevices->setAutoDefault(false);
    m_connectDevices->setVisible(false);
    layout->addWidget(m_connectDevices);
    connect(m_connectDevices, &QPushButton::clicked, this, &SignInPresenter::OnConnectDevicesClicked);

    m_internetOptions = new QPushButton(QStringLiteral("Internet Options"), m_view);
    m_internetOptions->setObjectName(QStringLiteral("btnInternetOptions"));
    m_internetOptions->setAutoDefault(false);
    layout->addWidget(m_internetOptions);
    connect(m_internetOptions, &QPushButton::clicked, this, &SignInPresenter::OnInternetOptionsClicked);

    m_validator = new fieldvalidation::Validator(m_view);
    m_validator->AddUnit(m_login->lineEdit(), fieldvalidation::LoginEmail, true);
    m_validator->AddUnit(m_password, fieldvalidation::OldPassword, true);
}

SignInPresenter::~SignInPresenter()
{
    m_interactor.reset();
    m_interactorDelegate.reset();
    // An unticked "Save password" leaves no password behind.
    if (!m_savePassword->isChecked())
        SavedAccounts::Instance().ForgetPassword();
    delete m_view;
}

void SignInPresenter::SetOptions(bool first, bool second)
{
    m_firstOption = first;
    m_secondOption = second;
}

void SignInPresenter::SetConnectDevicesVisible(bool visible)
{
    m_connectDevices->setVisible(visible);
}

int SignInPresenter::Exec()
{
    // Every request from here on goes through the proxy the user chose.
    InternetOptionsInteractor().Apply();
    QTimer::singleShot(0, m_view, [this] {
        m_interactor->CheckProxy();
        m_interactor->StartNetworkAutoStart(m_workOffline);
    });
    return m_view->exec() == QDialog::Accepted ? 1 : 0;
}

QString SignInPresenter::GetEmail()
{
    QLineEdit* edit = m_login->lineEdit();
    const QString email = edit->text().trimmed().toLower();
    if (email != edit->text()) {
        const int cursor = edit->cursorPosition();
        edit->setText(email);
        edit->setCursorPosition(std::min(cursor, static_cast<int>(email.size())));
    }
    return email;
}

QString SignInPresenter::GetPassword() const
{
    return m_password->text();
}

void SignInPresenter::Trace(const char* prefix, const char* name)
{
    m_interactor->Log(QString::fromLatin1(prefix) + QString::fromLatin1(name));
}

void SignInPresenter::OnSignInClicked()
{
    if (!m_validator->Validate(false))
        return;
    Trace("->> ", "OnSingInClicked");
    m_view->setEnabled(false);
    const QString email = GetEmail();
    const bool signedIn = m_interactor->SignIn(email, GetPassword());
    m_view->setEnabled(true);
    if (signedIn)
        m_view->accept();
    Trace("<<- ", "OnSingInClicked");
}

void SignInPresenter::OnForgotPasswordClicked()
{
    Trace("->> ", "OnForgotPswClicked");
    VexaMessageBoxYesNo question(QString(), QStringLiteral("reg_reset_password"), nullptr);
    if (ExecMessageBoxAccepted(&question)) {
        m_interactor->ClearCurrentAccount();
        const QString email = GetEmail();
        if (email.isEmpty()) {
            VexaMessageBox box(QString(), QStringLiteral("#EnterYourEmail"), nullptr);
            ExecMessageBox(&box);
        } else {
            m_view->setEnabled(false);
            const bool sent = m_interactor->RequestPasswordReset(SignInInteractor::MakeUser(email, QString()));
            m_view->setEnabled(true);
            if (sent) {
                VexaMessageBox box(QString(), QStringLiteral("reg_check_emal_for_password"), nullptr);
                ExecMessageBox(&box);
            } else {
                m_interactor->ProcessError(m_interactor->GetLastError(), 0);
            }
        }
    }
    Trace("<<- ", "OnForgotPswClicked");
}

void SignInPresenter::OnWorkOfflineClicked()
{
    Trace("->> ", "OnWorkOfflineClicked");
    m_interactor->WorkOffline();
    m_view->accept();
    Trace("<<- ", "OnWorkOfflineClicked");
}

void SignInPresenter::OnInternetOptionsClicked()
{
    Trace("->> ", "OnInternetOptionsClicked");
    InternetOptionsPresenter options;
    options.Create(m_view);
    options.ShowView();
    options.Release();
    Trace("<<- ", "OnInternetOptionsClicked");
}

void SignInPresenter::OnConnectDevicesClicked()
{
    Trace("->> ", "OnConnectDevicesClicked");
    ConnectDevicesPresenter(m_view).Show();
    Trace("<<- ", "OnConnectDevicesClicked");
}

void SignInPresenter::OnSavePasswordChanged(int state)
{
    m_interactor->SetUserSetting(QStringLiteral("SavePsw"), state == kChecked);
}
