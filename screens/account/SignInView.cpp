#include "screens/account/SignInView.h"

#include "Sources/Utils/Languages/LanguageManager.h"
#include "Sources/Utils/Languages/ProductTexts.h"
#include "screens/account/ISignInViewDelegate.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/style/StyleAppliers.h"
#include "widgets/validation/FieldTypes.h"
#include "widgets/validation/Validator.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Outside any namespace, as the resource's registration function is.
static void RegisterSignInIcons()
{
    Q_INIT_RESOURCE(signin_icons);
}

namespace {

constexpr char kContext[] = "VexaSignIn";
constexpr int kPreferredWidth = 580;
constexpr int kPreferredHeight = 500;
constexpr int kWorldLogoWidth = 378;
constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

QToolButton* MakeToolButton(const QString& objectName, const QString& icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    if (!icon.isEmpty()) {
        button->setIcon(QIcon(icon));
        button->setIconSize(QSize(21, 21));
    }
    return button;
}

QPushButton* MakePushButton(const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeBoldLabel(const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    SetBoldFont(label);
    return label;
}

} // namespace

SignInView::SignInView(std::weak_ptr<ISignInViewDelegate> delegate, bool regionalEdition)
    : IVexaDialogWidget(nullptr, kWindowFlags)
    , m_delegate(std::move(delegate))
    , m_regional(regionalEdition)
{
    RegisterSignInIcons();
    setObjectName(QLatin1String(kContext));
    setWindowIcon(QIcon(QStringLiteral(":/Revidovuz/icons/mainIco.ico")));
    BuildForm();
    SetContent(m_main);
    SetPreferredSize(QSize(kPreferredWidth, kPreferredHeight));
    SetLogo(m_regional ? kPreferredWidth / 2 : kWorldLogoWidth);
    Connect();

    const auto delegateNow = Delegate();
    m_savePassword->setChecked(delegateNow && delegateNow->GetUserSetting(QStringLiteral("SavePsw")).toBool());
    m_connectDevices->setVisible(false);
    if (m_regional) {
        LanguageManager::Instance()->FillLanguageCombo(m_languages);
        LanguageManager::Instance()->SelectComboLanguage(m_languages);
    }
    RefreshTexts();
    setWindowTitle(GetApplicationName());
    m_workOffline->setVisible(true);
    setWindowFlags(kWindowFlags);
    // The regional extras only make sense where the regional language is not
    // already the one in use.
    const bool extras = m_regional && !LanguageManager::IsRegionalLanguage();
    m_socialNetworks->setVisible(extras);
    m_languages->setVisible(extras);

    m_validator = new fieldvalidation::Validator(this);
    m_validator->AddUnit(m_login, fieldvalidation::LoginEmail, true);
    m_validator->AddUnit(m_login, fieldvalidation::LoginOrUsername, true);
    m_validator->AddUnit(m_password, fieldvalidation::OldPassword, true);
    m_signUp->setVisible(false);
    m_built = true;
}

SignInView::~SignInView()
{
    if (!m_savePassword->isChecked()) {
        if (const auto delegate = Delegate())
            delegate->ForgetSavedPassword();
    }
}

void SignInView::BuildForm()
{
    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    m_main = new QWidget(this);
    m_main->setObjectName(QStringLiteral("mainWidget"));
    m_main->setAttribute(Qt::WA_StyledBackground);
    dialogLayout->addWidget(m_main);
    auto* mainLayout = new QVBoxLayout(m_main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    m_centralFrame = new QFrame(m_main);
    m_centralFrame->setObjectName(QStringLiteral("centralFrame"));
    auto* central = new QVBoxLayout(m_centralFrame);
    central->setSpacing(15);
    central->setContentsMargins(25, 25, 25, 35);

    m_icon = new QLabel(m_centralFrame);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setPixmap(QPixmap(QStringLiteral(":/Revidovuz/icons/grey/logo/orbiquant_black.png")));
    central->addWidget(m_icon);

    m_emailLabel = MakeBoldLabel(QStringLiteral("lblEmail"), m_centralFrame);
    central->addWidget(m_emailLabel);
    m_login = new vexawidgets::ComboBox(m_centralFrame);
    m_login->setObjectName(QStringLiteral("cmbLogin"));
    m_login->setEditable(true);
    m_login->setInsertPolicy(QComboBox::NoInsert);
    central->addWidget(m_login);

    m_passwordLabel = MakeBoldLabel(QStringLiteral("lblPassword"), m_centralFrame);
    central->addWidget(m_passwordLabel);
    m_password = new QLineEdit(m_centralFrame);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    central->addWidget(m_password);

    auto* options = new QHBoxLayout;
    m_savePassword = new QCheckBox(m_centralFrame);
    m_savePassword->setObjectName(QStringLiteral("chSavePsw"));
    options->addWidget(m_savePassword);
    options->addStretch();
    m_forgot = MakeToolButton(QStringLiteral("btnForgotPsw"), QString(), m_centralFrame);
    m_forgot->setToolButtonStyle(Qt::ToolButtonTextOnly);
    options->addWidget(m_forgot);
    central->addLayout(options);

    m_signIn = MakePushButton(QStringLiteral("btnSignIn"), m_centralFrame);
    m_signIn->setDefault(true);
    m_signIn->setMinimumHeight(36);
    central->addWidget(m_signIn);
    m_signUp = MakePushButton(QStringLiteral("btnSignUp"), m_centralFrame);
    central->addWidget(m_signUp);
    m_workOffline = MakePushButton(QStringLiteral("btnWorkOffline"), m_centralFrame);
    m_workOffline->setLayoutDirection(Qt::RightToLeft);
    m_workOffline->setIcon(QIcon(QStringLiteral(":/Revidovuz/icons/grey/arrows/arrow_right.svg")));
    m_workOffline->setIconSize(QSize(10, 10));
    m_workOffline->setMinimumHeight(36);
    central->addWidget(m_workOffline);
    m_socialNetworks = MakePushButton(QStringLiteral("btnSignInViaSocialNetwork"), m_centralFrame);
    central->addWidget(m_socialNetworks);
    mainLayout->addWidget(m_centralFrame);

    m_bottomFrame = new QFrame(m_main);
    m_bottomFrame->setObjectName(QStringLiteral("bottomFrame"));
    auto* bottom = new QHBoxLayout(m_bottomFrame);
    bottom->setSpacing(20);
    bottom->setContentsMargins(25, 12, 25, 12);
    m_connectDevices = MakeToolButton(QStringLiteral("btnConnectDevices"),
                                      QStringLiteral(":/Revidovuz/icons/grey/signin/connect_devices.svg"), m_bottomFrame);
    bottom->addWidget(m_connectDevices);
    auto* proxy = new QHBoxLayout;
    proxy->setSpacing(4);
    m_internetOptions = MakeToolButton(QStringLiteral("btnInternetOptions"),
                                       QStringLiteral(":/Revidovuz/icons/grey/signin/proxySettings.svg"), m_bottomFrame);
    proxy->addWidget(m_internetOptions);
    m_proxyState = new QLabel(m_bottomFrame);
    m_proxyState->setObjectName(QStringLiteral("lblTurnOn"));
    ApplyTextColor(m_proxyState, QColor(190, 190, 190));
    proxy->addWidget(m_proxyState);
    bottom->addLayout(proxy);
    bottom->addStretch();
    m_languages = new vexawidgets::ComboBox(m_bottomFrame);
    m_languages->setObjectName(QStringLiteral("cmbLanguages"));
    m_languages->setFrame(false);
    bottom->addWidget(m_languages);
    mainLayout->addWidget(m_bottomFrame);
    Retranslate();
}

void SignInView::Retranslate()
{
    m_emailLabel->setText(Tr("E-mail"));
    m_passwordLabel->setText(Tr("Password"));
    m_password->setPlaceholderText(Tr("Password"));
    m_savePassword->setText(Tr("Save password"));
    m_forgot->setText(Tr("Forgot your password?"));
    m_signIn->setText(Tr("Sign in"));
    m_signUp->setText(Tr("Sign up"));
    m_workOffline->setText(Tr("Skip and work offline"));
    m_socialNetworks->setText(Tr("#ClickToEnterViaSocialNetworks"));
    m_connectDevices->setText(Tr("Connect devices"));
    m_internetOptions->setText(Tr("Proxy settings"));
}

void SignInView::Connect()
{
    // Each click goes to the delegate as long as there is one.
    const auto forward = [this](void (ISignInViewDelegate::*call)()) {
        return [this, call] {
            if (const auto delegate = Delegate())
                (delegate.get()->*call)();
        };
    };
    connect(m_signIn, &QPushButton::clicked, this, forward(&ISignInViewDelegate::OnSingInClicked));
    connect(m_forgot, &QToolButton::clicked, this, forward(&ISignInViewDelegate::OnForgotPswClicked));
    connect(m_workOffline, &QPushButton::clicked, this, forward(&ISignInViewDelegate::OnWorkOfflineClicked));
    connect(m_internetOptions, &QToolButton::clicked, this, forward(&ISignInViewDelegate::OnInternetOptionsClicked));
    connect(m_connectDevices, &QToolButton::clicked, this, forward(&ISignInViewDelegate::OnConnectDevicesClicked));
    connect(m_savePassword, &QCheckBox::stateChanged, this, [this](int state) {
        if (const auto delegate = Delegate())
            delegate->OnSavePasswordChanged(state);
    });
    connect(m_login, &QComboBox::editTextChanged, this, [this](const QString& text) {
        const QString lower = text.toLower();
        if (lower == text)
            return;
        QLineEdit* edit = m_login->lineEdit();
        const int cursor = edit->cursorPosition();
        edit->setText(lower);
        edit->setCursorPosition(std::min(cursor, static_cast<int>(lower.size())));
    });
    connect(this, &SignInView::windowLoaded, this, &SignInView::OnWindowLoaded, Qt::QueuedConnection);
    if (m_regional) {
        connect(m_socialNetworks, &QPushButton::clicked, this,
                forward(&ISignInViewDelegate::OnSignInViaSocialNetworksClicked));
        connect(m_languages, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) {
            if (const auto delegate = Delegate())
                delegate->SetLanguage(m_languages->currentData().toString());
        });
    }
}

void SignInView::RefreshTexts()
{
    m_login->lineEdit()->setPlaceholderText(Tr("#LoginHint"));
    UpdateProxyLabel();
    FitToScreen();
    CenterOnScreen();
    CenterWorkOfflineText();
}

std::shared_ptr<ISignInViewDelegate> SignInView::Delegate() const
{
    return m_delegate.lock();
}

QString SignInView::GetEmail()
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

QString SignInView::GetPassword() const
{
    return m_password->text();
}

bool SignInView::Validate()
{
    return m_validator->Validate(false);
}

void SignInView::UpdateProxyLabel()
{
    const auto delegate = Delegate();
    const int type = delegate ? delegate->GetProxyType() : 2;
    m_proxyState->setText(type == 2 ? Tr("(turned off)") : Tr("(turned on)"));
}

void SignInView::SetLogo(int width)
{
    const auto delegate = Delegate();
    const QPixmap logo(delegate ? delegate->GetLogoPath() : QString());
    if (!logo.isNull()) {
        const qreal ratio = devicePixelRatioF();
        QPixmap scaled = logo.scaledToWidth(static_cast<int>(width * ratio), Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        m_icon->setPixmap(scaled);
    }
    m_icon->setAlignment(Qt::AlignCenter);
    setWindowIcon(QIcon(QStringLiteral(":/logo/windowicon")));
}

void SignInView::SetConnectDevicesVisible(bool visible)
{
    m_connectDevices->setVisible(visible);
}

void SignInView::ApplyStyle()
{
    ApplyLineEditPadding(m_centralFrame);
    ApplyWhitePanelStyle(m_centralFrame);
    ApplyLightPanelStyle(m_bottomFrame);
    ApplyButtonStyle(m_signIn, ButtonStyleBlack);
    ApplyButtonStyle(m_signUp, ButtonStyleDarkGrey);
    ApplyComboBoxStyle(m_login, true);
    if (m_regional) {
        ApplyComboBoxArrowStyle(m_languages, false);
        ApplyBorderlessStyle(m_languages);
        AppendStyleSheet(m_socialNetworks,
                         QStringLiteral("QPushButton{border: none; text-decoration: underline;}QPushButton{padding: 0;}"));
        ApplyButtonStyle(m_socialNetworks, ButtonStyleLink);
    }
}

void SignInView::ShowEvent(QShowEvent* event)
{
    IVexaDialogWidget::ShowEvent(event);
    emit windowLoaded();
}

void SignInView::FitToScreen()
{
    IVexaDialogWidget::FitToScreen();
    CenterOnScreen();
    CenterWorkOfflineText();
}

void SignInView::CenterWorkOfflineText()
{
    // A right-to-left button keeps text and arrow at its right edge; the
    // inner distance moves the pair to the middle.
    const int textWidth = m_workOffline->fontMetrics().horizontalAdvance(m_workOffline->text());
    const int x = std::max(0, (m_workOffline->width() - textWidth - m_workOffline->iconSize().width()) / 2);
    ClearStyleSheet(m_workOffline);
    ApplyButtonStyle(m_workOffline, ButtonStyleWhiteBordered);
    const QString rule = QStringLiteral("{text-align: right; padding-right: %1px;}").arg(x);
    AppendStyleSheet(m_workOffline, QStringLiteral("QPushButton") + rule + QStringLiteral("QPushButton:pressed") + rule +
                                        QStringLiteral("QPushButton:hover") + rule);
}

void SignInView::OnWindowLoaded()
{
    const auto delegate = Delegate();
    m_login->clear();
    m_login->addItems(delegate ? delegate->GetSavedLogins() : QStringList{QString()});
    const int current = m_login->findText(delegate ? delegate->GetCurrentLogin() : QString());
    m_login->setCurrentIndex(current > 0 ? current : 0);
    m_password->setText(delegate ? delegate->GetSavedPassword() : QString());
    if (!delegate)
        return;
    delegate->ApplyProxySettings();
    delegate->CheckProxy();
    UpdateProxyLabel();
    delegate->StartNetworkAutoStart(m_workOffline);
}

void SignInView::changeEvent(QEvent* event)
{
    if (!m_built) {
        IVexaDialogWidget::changeEvent(event);
        return;
    }
    if (event->type() == QEvent::LocaleChange) {
        if (const auto delegate = Delegate())
            delegate->SetLanguage(LanguageManager::DefaultLanguage());
    } else if (event->type() == QEvent::LanguageChange) {
        Retranslate();
        setWindowTitle(Tr("Sign In"));
        RefreshTexts();
    }
    IVexaDialogWidget::changeEvent(event);
}
