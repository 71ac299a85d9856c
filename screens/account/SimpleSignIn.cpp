#include "screens/account/SimpleSignIn.h"

#include "Module/Cloud/Common/ModelCache/CloudModelCache.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/WebLinks/Cookies.h"
#include "screens/account/SavedAccounts.h"
#include "screens/account/SignInGate.h"
#include "screens/account/SignInInteractor.h"
#include "screens/account/SimpleRegistration.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr char kContext[] = "SimpleSignIn";

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

SimpleSignIn::SimpleSignIn(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , RegErrorProcessing(this)
{
    Q_INIT_RESOURCE(account_logo);
    BuildForm();
    SetContent(m_main);
    setWindowTitle(Tr("Sign In"));
    SetPreferredSize(QSize(1499, 517));

    const QPixmap logo(QStringLiteral(":/Revidovuz/icons/logo.png"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!logo.isNull() && screen) {
        const int width = screen->availableGeometry().width() / 4;
        m_icon->setPixmap(logo.scaledToWidth(width, Qt::SmoothTransformation));
    }

    connect(m_skip, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_firstTime, &QPushButton::clicked, this, &SimpleSignIn::OnFirstTimeClick);
    connect(m_signIn, &QPushButton::clicked, this, &SimpleSignIn::OnSignInClick);
    // The main sign-in window owns the hint text; both show the same.
    if (m_login->lineEdit())
        m_login->lineEdit()->setPlaceholderText(QCoreApplication::translate("VexaSignIn", "#LoginHint"));
}

SimpleSignIn::~SimpleSignIn() = default;

void SimpleSignIn::BuildForm()
{
    setObjectName(QLatin1String(kContext));
    m_main = new QFrame(this);
    m_main->setObjectName(QStringLiteral("frMain"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_main);
    auto* layout = new QVBoxLayout(m_main);
    layout->setSpacing(20);
    layout->setContentsMargins(20, 20, 20, 20);

    m_icon = new QLabel(m_main);
    m_icon->setObjectName(QStringLiteral("lblIcon"));
    m_icon->setAlignment(Qt::AlignCenter);
    m_login = new vexawidgets::ComboBox(m_main);
    m_login->setObjectName(QStringLiteral("cmbLogin"));
    m_login->setEditable(true);
    m_password = new QLineEdit(m_main);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(Tr("Password"));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(50);
    m_signIn = Button(m_main, "btnSignIn", Tr("Sign in"));
    m_firstTime = Button(m_main, "btnFirstTime", Tr("First time"));
    buttons->addWidget(m_signIn);
    buttons->addWidget(m_firstTime);
    m_skip = Button(m_main, "btnSkip", Tr("Skip"));

    layout->addWidget(m_icon, 40);
    layout->addWidget(m_login, 15);
    layout->addWidget(m_password, 15);
    layout->addLayout(buttons, 15);
    layout->addWidget(m_skip, 15);
}

void SimpleSignIn::ApplyStyle()
{
    setStyleSheet(QStringLiteral(
        "QFrame#frMain { border: 3px solid rgb(22, 113, 184); background-color: white; }"
        "QPushButton { background-color: rgb(22, 113, 184); color: white; padding: 6px; border-style: outset; }"
        "QPushButton:pressed, QPushButton:hover { background-color: rgb(26, 138, 223); }"
        "QPushButton:disabled { background-color: rgb(182, 182, 182); }"
        "QToolButton, QCheckBox { color: rgb(22, 113, 184); }"));
}

void SimpleSignIn::OnSignInClick()
{
    setEnabled(false);
    auto user = std::make_shared<UserInfo>();
    // Lower case only: the blanks a visitor typed stay, as the service
    // compares the name as given.
    const QString login = m_login->currentText().toLower();
    m_login->setEditText(login);
    user->username = login;
    user->password = m_password->text();

    RegService& service = RegService::Instance();
    if (service.Login(user, QString())) {
        if (SignInInteractor::IsOtherUser(SavedAccounts::Instance().GetCurrentUser(), *user))
            ClearCookies();
        service.SetCurrentUser(user);
        VexaMessageBox box(QString(), TranslatorMessage::Tr(QStringLiteral("AutoSiginSucceeded")), nullptr);
        ExecMessageBox(&box);
        OnSignInSucceeded();
    } else {
        ProcessError(service.GetLastError(), kSignInOnToken);
    }
    setEnabled(true);
}

void SimpleSignIn::OnSignInSucceeded()
{
    const SharedUserInfo user = RegService::Instance().GetCurrentUser();
    SignInGate::Instance().SetState(1);
    CloudModelCache::Instance().LoadForCurrentUser();
    // Kept for this run only: a booth visitor's login is neither listed nor
    // written to the saved accounts.
    SavedAccounts::Instance().SetCredentials(m_login->currentText(), m_password->text(),
                                             user ? user->jwt : QString());
    LogHub::LogCString("Sign-in succeeded (quick sign-in)", false);
    accept();
}

void SimpleSignIn::OnFirstTimeClick()
{
    SimpleRegistration registration(nullptr);
    const auto signedUp = connect(&registration, &SimpleRegistration::SignUpSucceeded, this,
                                  &SimpleSignIn::OnSignUpSucceeded);
    const auto signedIn = connect(&registration, &SimpleRegistration::AutoSignInSucceeded, this,
                                  &SimpleSignIn::OnSignInSucceeded);
    registration.exec();
    disconnect(signedUp);
    disconnect(signedIn);
}

void SimpleSignIn::OnSignUpSucceeded(const QString& login)
{
    m_login->clear();
    m_login->setEditText(login);
}
