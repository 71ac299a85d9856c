#include "screens/account/VexaRegistrationDialog.h"

#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/RegService/RegServiceUtils.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/WebLinks/Links.h"
#include "widgets/calendar/VexaCalendarWidget.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/icons/SvgLoading.h"
#include "widgets/inputs/ClickedLabel.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/style/StyleAppliers.h"

#include <QCheckBox>
#include <QColor>
#include <QCoreApplication>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr char kContext[] = "VexaRegDialog";
constexpr int kSignUpOperation = 8;
constexpr int kPasswordMin = 8;
constexpr int kPasswordMax = 50;

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

QLabel* BoldLabel(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLineEdit* Edit(QWidget* parent, const char* name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QFrame* ConsentFrame(QWidget* parent, const char* frameName, const char* boxName, QCheckBox*& box)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(frameName));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    box = new QCheckBox(frame);
    box->setObjectName(QLatin1String(boxName));
    row->addWidget(box, 0);
    return frame;
}

QString Link(const char* key)
{
    return LinksTable::Instance()->LinkByKey(QLatin1String(key));
}

} // namespace

VexaRegistrationDialog::VexaRegistrationDialog(QWidget* parent)
    : IVexaDialogScrollArea(parent, DefaultDialogFlags | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , RegErrorProcessing(this)
{
    Q_INIT_RESOURCE(account_logo);
    setModal(true);
    BuildForm();
    SetScrollArea(m_area);
    SetPreferredSize(QSize(582, 785));
    CreateConsentLabels();
    m_password->setPlaceholderText(
        TranslatorMessage::Tr(QStringLiteral("#PasswordHint")).arg(kPasswordMin).arg(kPasswordMax));
    UpdateConsentTexts();
    RegisterValidation();
    // The regional form is laid out for a fixed logo width; the world form
    // takes the drawing at its own size.
    m_logo->setPixmap(LoadSvgPixmap(QStringLiteral(":/logo/logo_black_svg"),
                                    IsRegionalEdition() ? QSize(310, 45) : QSize()));
    OnUserNameChanged(QString());

    connect(m_signUp, &QPushButton::clicked, this, &VexaRegistrationDialog::OnSignUpClicked);
    connect(m_signIn, &QPushButton::clicked, this, &VexaRegistrationDialog::OnSignInClicked);
    connect(m_cancel, &QPushButton::clicked, this, &VexaRegistrationDialog::OnCancelClicked);
    connect(m_userName, &QLineEdit::textChanged, this, &VexaRegistrationDialog::OnUserNameChanged);
    connect(m_userName, &QLineEdit::editingFinished, this, &VexaRegistrationDialog::OnUsernameEditingFinished);
    connect(m_email, &QLineEdit::textEdited, this, &VexaRegistrationDialog::OnEmailEdited);
    connect(m_email, &QLineEdit::editingFinished, this, &VexaRegistrationDialog::OnEmailEditingFinished);
}

VexaRegistrationDialog::~VexaRegistrationDialog() = default;

void VexaRegistrationDialog::BuildForm()
{
    setObjectName(QLatin1String(kContext));
    setWindowTitle(Tr("Registration"));
    resize(740, 598);

    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("main"));
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_area->setWidgetResizable(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_area);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    m_area->setWidget(content);

    m_mainFrame = new QFrame(content);
    m_mainFrame->setObjectName(QStringLiteral("frMain"));
    contentLayout->addWidget(m_mainFrame);
    auto* mainLayout = new QVBoxLayout(m_mainFrame);
    mainLayout->setContentsMargins(40, 20, 40, 20);

    m_logo = new QLabel(m_mainFrame);
    m_logo->setObjectName(QStringLiteral("lblOrbiquant"));
    m_logo->setAlignment(Qt::AlignCenter);
    mainLayout->addWidget(m_logo);
    m_title = new QLabel(Tr("Sign Up"), m_mainFrame);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    mainLayout->addWidget(m_title);

    m_fields = new QFrame(m_mainFrame);
    m_fields->setObjectName(QStringLiteral("frFields"));
    auto* grid = new QGridLayout(m_fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(20);
    mainLayout->addWidget(m_fields);

    grid->addWidget(BoldLabel(m_fields, "lblUserName", "Choose a username"), 0, 0, 1, 2);
    m_userName = Edit(m_fields, "txtUserName", 30);
    grid->addWidget(m_userName, 1, 0, 1, 2);
    m_accountUrl = new QLabel(m_fields);
    m_accountUrl->setObjectName(QStringLiteral("lblAccountURL"));
    m_accountUrl->setWordWrap(true);
    m_accountUrl->setTextFormat(Qt::PlainText);
    grid->addWidget(m_accountUrl, 2, 0, 1, 2);

    grid->addWidget(BoldLabel(m_fields, "lblBirthday", "Birthday"), 3, 0);
    grid->addWidget(BoldLabel(m_fields, "lblLastName", "Name"), 3, 1);
    m_calendar = new VexaCalendarWidget(m_fields);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    grid->addWidget(m_calendar, 4, 0);
    m_fullName = Edit(m_fields, "txtFullName", 0);
    grid->addWidget(m_fullName, 4, 1);
    m_birthdayNote = new QLabel(Tr("#BirthdayNote"), m_fields);
    m_birthdayNote->setObjectName(QStringLiteral("lblBirthDayNote"));
    m_birthdayNote->setWordWrap(true);
    grid->addWidget(m_birthdayNote, 5, 0, 1, 2);

    grid->addWidget(BoldLabel(m_fields, "lblEmail", "E-mail address"), 6, 0, 1, 2);
    m_email = Edit(m_fields, "txtEmail", 50);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    grid->addWidget(m_email, 7, 0, 1, 2);

    grid->addWidget(BoldLabel(m_fields, "lblPassword", "Password"), 8, 0);
    grid->addWidget(BoldLabel(m_fields, "lblRepeatPassword", "Repeat password"), 8, 1);
    m_password = Edit(m_fields, "txtPassword", kPasswordMax);
    m_password->setEchoMode(QLineEdit::Password);
    grid->addWidget(m_password, 9, 0);
    m_repeatPassword = Edit(m_fields, "txtRepeatPassword", kPasswordMax);
    m_repeatPassword->setEchoMode(QLineEdit::Password);
    grid->addWidget(m_repeatPassword, 9, 1);

    m_privacyFrame = ConsentFrame(m_mainFrame, "frPrivacyPolicy", "chbPrivacy", m_privacy);
    mainLayout->addWidget(m_privacyFrame);
    m_newsletterFrame = ConsentFrame(m_mainFrame, "frNewsletter", "chbNewsletter", m_newsletter);
    mainLayout->addWidget(m_newsletterFrame);

    m_buttons = new QFrame(content);
    m_buttons->setObjectName(QStringLiteral("frBtns"));
    contentLayout->addWidget(m_buttons);
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(40, 12, 40, 12);
    auto* haveAccount = new QLabel(Tr("Already have an account?"), m_buttons);
    haveAccount->setObjectName(QStringLiteral("lblHaveAccount"));
    buttons->addWidget(haveAccount);
    m_signIn = new QPushButton(Tr("Sign in here"), m_buttons);
    m_signIn->setObjectName(QStringLiteral("btnSignIn"));
    QFont underlined = m_signIn->font();
    underlined.setUnderline(true);
    m_signIn->setFont(underlined);
    m_signIn->setCursor(Qt::PointingHandCursor);
    m_signIn->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 0px; }"));
    m_signIn->setAutoDefault(false);
    buttons->addWidget(m_signIn);
    buttons->addStretch(50);
    m_signUp = new QPushButton(Tr("Sign up"), m_buttons);
    m_signUp->setObjectName(QStringLiteral("btnSignUp"));
    m_signUp->setAutoDefault(true);
    m_signUp->setDefault(true);
    buttons->addWidget(m_signUp, 25);
    m_cancel = new QPushButton(Tr("Cancel"), m_buttons);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_cancel, 25);
}

void VexaRegistrationDialog::CreateConsentLabels()
{
    if (m_privacyText && m_newsletterText)
        return;
    auto add = [](QFrame* frame, const char* name) {
        auto* label = new ClickedLabel(frame);
        label->setObjectName(QLatin1String(name));
        label->setWordWrap(true);
        static_cast<QHBoxLayout*>(frame->layout())->addWidget(label, 100);
        return label;
    };
    m_newsletterText = add(m_newsletterFrame, "lblNewsletter");
    m_privacyText = add(m_privacyFrame, "lblPrivacy");
    connect(m_newsletterText, &ClickedLabel::clicked, this, &VexaRegistrationDialog::OnNewsletterLblClicked);
    connect(m_privacyText, &QLabel::linkActivated, this, &VexaRegistrationDialog::OnPrivacyLinkClicked);
    connect(m_privacyText, &ClickedLabel::clicked, this, &VexaRegistrationDialog::OnPrivacyLblClicked);
}

void VexaRegistrationDialog::UpdateConsentTexts()
{
    CreateConsentLabels();
    const QString colour = QStringLiteral("color: ") + QColor(25, 25, 25).name();
    QString privacy;
    if (IsRegionalEdition()) {
        privacy = TranslatorMessage::Tr(QStringLiteral("#PrivacyTextRu"))
                      .arg(Link("privacy"), Link("tos"), Link("cookiePolicy"), colour, Link("personalDataConsent"));
    } else {
        privacy = TranslatorMessage::Tr(QStringLiteral("#PrivacyText"))
                      .arg(Link("privacy"), Link("tos"), Link("cookiePolicy"), colour);
    }
    m_privacyText->setText(privacy);
    m_newsletterText->setText(TranslatorMessage::Tr(QStringLiteral("#NewsletterText")));
}

void VexaRegistrationDialog::SetDefaultTitle()
{
    UpdateConsentTexts();
}

void VexaRegistrationDialog::ApplyStyle()
{
    SetBoldFont(m_title);
    ApplyLargeFontSize(m_title);
    ApplyWhitePanelStyle(m_mainFrame);
    ApplyLightPanelStyle(m_buttons);
    ApplyButtonStyle(m_signUp, ButtonStyleBlack);
    ApplyButtonStyle(m_cancel, ButtonStyleDarkGrey);
    ApplyLineEditPadding(m_fields);
    const QColor grey(120, 120, 120);
    ApplySmallFontSize(m_birthdayNote, grey);
    ApplyTextColor(m_accountUrl, grey);
}

void VexaRegistrationDialog::RegisterValidation()
{
    using namespace fieldvalidation;
    m_validator.AddUnit(m_userName, UserName, true);
    m_validator.AddUnit(m_calendar->DateField(), m_calendar, BirthDate, true);
    m_validator.AddUnit(m_fullName, FullName, false);
    m_validator.AddUnit(m_email, EmailLength | EmailFormat, true);
    m_validator.AddUnit(m_password, Password, true);
    m_validator.AddPair(m_password, m_repeatPassword, RepeatPassword);
}

int VexaRegistrationDialog::Exec()
{
    m_userName->setFocus();
    return exec();
}

void VexaRegistrationDialog::OnUserNameChanged(const QString& text)
{
    const QString lower = text.toLower();
    if (lower != m_userName->text()) {
        const int cursor = m_userName->cursorPosition();
        m_userName->setText(lower);
        m_userName->setCursorPosition(cursor);
    }
    QString address = WebSites::Current().Base(IsRegionalEdition(), Settings::IsStagingMode());
    if (!IsRegionalEdition())
        address += QStringLiteral("u/");
    address += lower.isEmpty() ? QStringLiteral("<username>") : lower;
    m_accountUrl->setText(address);
}

void VexaRegistrationDialog::OnUsernameEditingFinished()
{
    QString text = m_userName->text();
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    m_userName->setText(text.trimmed());
    if (m_signUpAttempted)
        m_validator.Validate(true);
}

void VexaRegistrationDialog::OnEmailEdited(const QString& text)
{
    const int cursor = m_email->cursorPosition();
    m_email->setText(text.toLower());
    m_email->setCursorPosition(cursor);
}

void VexaRegistrationDialog::OnEmailEditingFinished()
{
    m_email->setText(m_email->text().trimmed());
}

void VexaRegistrationDialog::OnPrivacyLinkClicked(const QString& link)
{
    Links::OpenUrl(QUrl(link));
}

void VexaRegistrationDialog::OnPrivacyLblClicked()
{
    m_privacy->toggle();
}

void VexaRegistrationDialog::OnNewsletterLblClicked()
{
    m_newsletter->toggle();
}

void VexaRegistrationDialog::OnSignInClicked()
{
    reject();
}

void VexaRegistrationDialog::OnCancelClicked()
{
    reject();
}

SharedUserInfo VexaRegistrationDialog::CollectUserInfo() const
{
    auto user = std::make_shared<UserInfo>();
    const QString email = m_email->text().trimmed();
    if (!email.isEmpty())
        user->username = email;
    if (!m_password->text().isEmpty())
        user->password = m_password->text();
    const QString alias = m_userName->text().trimmed();
    if (!alias.isEmpty())
        user->alias = alias;
    if (!m_fullName->text().isEmpty())
        user->name = m_fullName->text();
    const QDate birthday = m_calendar->GetDate();
    user->birthday = birthday.isValid() ? birthday.toString(QStringLiteral("yyyy.MM.dd")) : QString();
    user->optin = m_newsletter->isChecked();
    return user;
}

void VexaRegistrationDialog::OnSignUpClicked()
{
    m_signUpAttempted = true;
    if (!m_validator.Validate(false))
        return;
    if (!m_privacy->isChecked()) {
        VexaMessageBox box(QString(), TranslatorMessage::Tr(QStringLiteral("#PrivacyPolicyWarning")), nullptr);
        ExecMessageBox(&box);
        return;
    }
    m_email->setText(m_email->text().toLower().trimmed());

    setEnabled(false);
    SharedUserInfo user = CollectUserInfo();
    RegService& service = RegService::Instance();
    const bool registered = service.Register(user, m_privacy->isChecked());
    setEnabled(true);
    if (!registered) {
        ProcessErrorKind(kSignUpOperation, service.GetLastError());
        return;
    }
    RegServiceUtils::CollectRegistrationStatistics(user);
    emit SignUpSucceeded(user);
    accept();
}
