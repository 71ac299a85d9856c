#include "screens/account/SimpleRegistration.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/RegService/RegServiceUtils.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/WebLinks/Cookies.h"
#include "screens/account/SavedAccounts.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char kContext[] = "SimpleRegistration";

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

void ShowMessage(const QString& textKey)
{
    VexaMessageBox box(QString(), textKey, nullptr);
    ExecMessageBox(&box);
}

const QString kLabelStyle = QStringLiteral("QLabel { border: 1px outset; background-color: rgb(242, 242, 242);"
                                           " border-radius: 5px; color: rgb(90, 90, 90); }");

bool IsOtherUser(const QString& saved, const UserInfo& user)
{
    const QString name = saved.toLower();
    return name != user.username.toLower() && name != user.alias.toLower() && name != user.id.toLower();
}

} // namespace

SimpleRegistration::SimpleRegistration(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    BuildForm();
    SetContent(m_main);
    setWindowTitle(Tr("Registration"));
    SetPreferredSize(QSize(549, 391));

    connect(m_signUp, &QPushButton::clicked, this, &SimpleRegistration::OnSignUpClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_email, &QLineEdit::textEdited, this, &SimpleRegistration::OnEmailEdited);
    for (QLineEdit* field : {m_firstName, m_lastName, m_email, m_repeatEmail, m_userName})
        connect(field, &QLineEdit::editingFinished, this, &SimpleRegistration::OnEditFinished);

    using namespace fieldvalidation;
    m_validator.AddUnit(m_firstName, FirstName, true);
    m_validator.AddUnit(m_lastName, LastName, true);
    m_validator.AddUnit(m_email, EmailLength | EmailFormat, true);
    m_validator.AddUnit(m_repeatEmail, EmailLength | EmailFormat, true);
    m_validator.AddUnit(m_userName, UserName, true);
    m_validator.AddPair(m_email, m_repeatEmail, RepeatEmail);
}

SimpleRegistration::~SimpleRegistration() = default;

void SimpleRegistration::BuildForm()
{
    setObjectName(QLatin1String(kContext));
    m_main = new QFrame(this);
    m_main->setObjectName(QStringLiteral("frMain"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_main);
    auto* layout = new QVBoxLayout(m_main);

    auto* title = new QLabel(Tr("Sign Up"), m_main);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(14);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("QLabel { border: 1px outset; background-color: rgb(242, 242, 242);"
                                        " border-radius: 12px; }"));
    layout->addWidget(title);

    m_firstName = AddRow("FirstName", QT_TRANSLATE_NOOP("SimpleRegistration", "First name*"), 150);
    m_lastName = AddRow("LastName", QT_TRANSLATE_NOOP("SimpleRegistration", "Last name*"), 150);
    m_email = AddRow("Email", QT_TRANSLATE_NOOP("SimpleRegistration", "E-mail*"), 50);
    m_repeatEmail = AddRow("RepeatEmail", QT_TRANSLATE_NOOP("SimpleRegistration", "Repeat e-mail*"), 50);
    m_userName = AddRow("UserName", QT_TRANSLATE_NOOP("SimpleRegistration", "User name*"), 15);

    auto* buttons = new QHBoxLayout;
    m_signUp = new QPushButton(Tr("Sign up"), m_main);
    m_signUp->setObjectName(QStringLiteral("btnSignUp"));
    m_cancel = new QPushButton(Tr("Cancel"), m_main);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(m_signUp, 1);
    buttons->addWidget(m_cancel, 1);
    layout->addLayout(buttons);
}

QLineEdit* SimpleRegistration::AddRow(const char* name, const char* label, int maxLength)
{
    auto* frame = new QFrame(m_main);
    auto* row = new QHBoxLayout(frame);
    auto* text = new QLabel(Tr(label), frame);
    text->setObjectName(QStringLiteral("lbl") + QLatin1String(name));
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->setStyleSheet(kLabelStyle);
    auto* field = new QLineEdit(frame);
    field->setObjectName(QStringLiteral("txt") + QLatin1String(name));
    field->setMaxLength(maxLength);
    row->addWidget(text, 1);
    row->addWidget(field, 2);
    static_cast<QVBoxLayout*>(m_main->layout())->addWidget(frame);
    return field;
}

void SimpleRegistration::OnEmailEdited(const QString& text)
{
    const int cursor = m_email->cursorPosition();
    m_email->setText(text.toLower());
    m_email->setCursorPosition(cursor);
}

void SimpleRegistration::OnEditFinished()
{
    // Clears the validation marks; the labels lose their own look with them,
    // and the validator marks again on the next change or Sign Up.
    for (QFrame* frame : m_main->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly)) {
        for (QWidget* child : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->setStyleSheet(QString());
    }
}

void SimpleRegistration::OnSignUpClicked()
{
    if (!m_validator.Validate(false))
        return;
    setEnabled(false);
    auto user = std::make_shared<UserInfo>();
    if (!m_email->text().isEmpty())
        user->username = m_email->text();
    if (!m_firstName->text().isEmpty())
        user->firstName = m_firstName->text();
    if (!m_lastName->text().isEmpty())
        user->lastName = m_lastName->text();
    if (!m_userName->text().isEmpty())
        user->alias = m_userName->text();

    RegService& service = RegService::Instance();
    if (!service.Register(user, false)) {
        setEnabled(true);
        ShowMessage(service.GetLastError().GetUserMessage());
        return;
    }
    RegServiceUtils::CollectRegistrationStatistics(user);

    if (user->jwt.isEmpty()) {
        setEnabled(true);
        FinishWithoutSignIn(user->GetAliasOrUserName());
        return;
    }
    const bool refreshed = service.RefreshUser(user);
    setEnabled(true);
    if (!refreshed) {
        LogHub::LogCString("SimpleRegistration | AutoLogin | failed", false);
        LogHub::LogCString(service.GetLastError().GetUserMessage().toUtf8().constData(), false);
        FinishWithoutSignIn(user->GetAliasOrUserName());
        return;
    }
    ShowMessage(TranslatorMessage::Tr(QStringLiteral("AutoSiginSucceeded")));
    if (IsOtherUser(SavedAccounts::Instance().GetCurrentUser(), *user))
        ClearCookies();
    service.SetCurrentUser(user);
    emit AutoSignInSucceeded();
    accept();
}

void SimpleRegistration::FinishWithoutSignIn(const QString& login)
{
    ShowMessage(TranslatorMessage::Tr(QStringLiteral("reg_check_emal_for_password")));
    emit SignUpSucceeded(login);
    reject();
}
