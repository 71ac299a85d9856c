/*
 * Shows a form with the current password, the new one and its repeat, and runs two separate
 * requests against RegService. Changing validates the fields, puts the typed current password into
 * the current user, calls the service, and on success updates the saved accounts and closes the
 * dialog. The reset path skips the fields, asks for confirmation instead, and leaves the dialog
 * open. Both paths disable the dialog during the service call and enable it again before any error
 * or message is shown. The constructor builds the widgets first, since the content, signals and
 * validator all refer to them.
 */
#include "screens/account/changepassword/VexaChangePassword.h"

#include "Sources/Utils/RegService/RegService.h"
#include "screens/account/SavedAccounts.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/icons/SvgLoading.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Outside any namespace, as the resource's registration function is.
static void RegisterChangePasswordIcon()
{
    // Qt needs this call when a resource is linked in from a static library, where its automatic
    // registration may be dropped by the linker.
    Q_INIT_RESOURCE(account_settings_icons);
}

namespace {

constexpr char kContext[] = "VexaChangePassword";
constexpr int kOperationPassword = 5;

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

QLabel* BoldLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    SetBoldFont(label);
    return label;
}

// The text is masked, and input stops at 50 characters; a longer pasted password is cut to that
// length.
QLineEdit* PasswordEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(50);
    return edit;
}

// The box lives on the stack, so it exists just for the duration of the ExecMessageBox call.
void ShowMessage(const QString& key)
{
    VexaMessageBox box(QString(), key, nullptr);
    ExecMessageBox(&box);
}

} // namespace

VexaChangePassword::VexaChangePassword(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , RegErrorProcessing(this)
{
    // A function-local static is initialised once per process, so later dialogs skip the
    // registration. It stands ahead of the LoadSvgPixmap call, which reads a resource path.
    static const bool registered = [] {
        RegisterChangePasswordIcon();
        return true;
    }();
    (void)registered;
    BuildForm();
    // Needs m_main, which is null until BuildForm has run.
    SetContent(m_main);
    setWindowTitle(Tr("Change Password"));
    SetPreferredSize(QSize(550, 550));
    m_image->setPixmap(LoadSvgPixmap(QStringLiteral(":/Revidovuz/icons/grey/settings/change_password.svg"), QSize()));
    connect(m_change, &QPushButton::clicked, this, &VexaChangePassword::OnChangePasswordClick);
    connect(m_forgot, &QPushButton::clicked, this, &VexaChangePassword::OnForgotPasswordClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);

    using namespace fieldvalidation;
    // The current password has a rule of its own, OldPassword, while the new one and its repeat
    // share Password. The pair rule then ties the repeat to the new password.
    m_validator.AddUnit(m_current, OldPassword, true);
    m_validator.AddUnit(m_new, Password, true);
    m_validator.AddUnit(m_repeat, Password, true);
    m_validator.AddPair(m_new, m_repeat, RepeatPassword);
}

VexaChangePassword::~VexaChangePassword() = default;

// Runs once, from the constructor. The widgets get Qt parents here, directly or through a layout,
// so they are deleted with the dialog and the destructor has nothing to do.
void VexaChangePassword::BuildForm()
{
    setObjectName(QLatin1String(kContext));
    resize(464, 449);
    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    m_main = new QFrame(this);
    m_main->setObjectName(QStringLiteral("frMain"));
    dialogLayout->addWidget(m_main);
    auto* mainLayout = new QVBoxLayout(m_main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    m_label = new QFrame(m_main);
    m_label->setObjectName(QStringLiteral("frLabel"));
    auto* labelLayout = new QVBoxLayout(m_label);
    labelLayout->setContentsMargins(30, 30, 30, 10);
    m_image = new QLabel(m_label);
    m_image->setObjectName(QStringLiteral("lblImage"));
    m_image->setAlignment(Qt::AlignCenter);
    m_title = new QLabel(Tr("Change password"), m_label);
    m_title->setObjectName(QStringLiteral("lblChangePassword"));
    m_title->setAlignment(Qt::AlignCenter);
    labelLayout->addWidget(m_image);
    labelLayout->addWidget(m_title);
    mainLayout->addWidget(m_label);

    m_passwords = new QFrame(m_main);
    m_passwords->setObjectName(QStringLiteral("frPasswords"));
    m_passwords->setMinimumSize(381, 141);
    auto* fields = new QVBoxLayout(m_passwords);
    fields->setContentsMargins(40, 10, 40, 20);
    fields->setSpacing(6);
    // The three fields are made before the buttons because Qt's default Tab order follows
    // creation: current, new, repeat, then the buttons.
    m_current = PasswordEdit(m_passwords, "txtCurPsw");
    m_new = PasswordEdit(m_passwords, "txtNewPsw");
    m_repeat = PasswordEdit(m_passwords, "txtNewPswRepeat");
    fields->addWidget(BoldLabel(m_passwords, "lblCurPsw", Tr("Current password*")));
    fields->addWidget(m_current);
    fields->addWidget(BoldLabel(m_passwords, "lblNewPsw", Tr("New password*")));
    fields->addWidget(m_new);
    fields->addWidget(BoldLabel(m_passwords, "lblNewPswRepeat", Tr("New password repeat*")));
    fields->addWidget(m_repeat);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 15, 0, 0);
    m_forgot = new QPushButton(Tr("Forgot your password?"), m_passwords);
    m_forgot->setObjectName(QStringLiteral("btnForgetPsw"));
    m_forgot->setCursor(Qt::PointingHandCursor);
    m_forgot->setAutoDefault(false);
    // Makes the button look like a text link that is underlined under the mouse. ApplyStyle leaves
    // this button out, so this sheet is what styles it.
    m_forgot->setStyleSheet(QStringLiteral("QPushButton {background: transparent; border: none;}"
                                           "QPushButton:pressed, QPushButton:hover"
                                           " {color: rgb(34, 34, 34); text-decoration: underline;}"));
    m_change = new QPushButton(Tr("Change password"), m_passwords);
    m_change->setObjectName(QStringLiteral("btnChangePassword"));
    // Enter in a password field presses this button; the other two have auto-default switched off
    // so that they cannot take that role.
    m_change->setAutoDefault(true);
    m_change->setDefault(true);
    m_cancel = new QPushButton(Tr("Cancel"), m_passwords);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_forgot);
    buttons->addStretch(1);
    buttons->addWidget(m_change);
    buttons->addWidget(m_cancel);
    fields->addLayout(buttons);
    mainLayout->addWidget(m_passwords);
}

void VexaChangePassword::ApplyStyle()
{
    ApplyLineEditPadding(m_passwords);
    ApplyLargeFont(m_title);
    ApplyWhitePanelStyle(m_label);
    ApplyWhitePanelStyle(m_passwords);
    ApplyButtonStyle(m_change, ButtonStyleBlack);
    ApplyButtonStyle(m_cancel, ButtonStyleDarkGrey);
}

// Leaves early, without a request, when a field fails validation or nobody is signed in. A failed
// request keeps the dialog open with its fields filled for another try.
void VexaChangePassword::OnChangePasswordClick()
{
    if (!m_validator.Validate(false))
        return;
    const SharedUserInfo user = RegService::Instance().GetCurrentUser();
    if (!user)
        return;
    // The service receives the old password through the user object and the new one as a separate
    // argument, so this must come before ChangePassword.
    user->password = m_current->text();
    setEnabled(false);
    const bool changed = RegService::Instance().ChangePassword(user, m_new->text());
    setEnabled(true);
    if (!changed) {
        // The error is fetched from the shared service right after the failed call, before another
        // request can replace it.
        ProcessErrorKind(kOperationPassword, RegService::Instance().GetLastError());
        return;
    }
    SavedAccounts& accounts = SavedAccounts::Instance();
    // The name, password and token are read from the user object after the call, not from the
    // form, so what gets saved is what that object holds at this point.
    accounts.SetCredentials(user->username, user->password, user->jwt);
    accounts.Save();
    ShowMessage(QStringLiteral("reg_password_changed"));
    // Closes the dialog last, with the accepted result, once the message has been shown.
    accept();
}

// Declining the question ends the handler before the user is looked up or the service is called.
void VexaChangePassword::OnForgotPasswordClick()
{
    VexaMessageBoxYesNo question(QString(), QStringLiteral("reg_reset_password"), nullptr);
    if (!ExecMessageBoxAccepted(&question))
        return;
    const SharedUserInfo user = RegService::Instance().GetCurrentUser();
    if (!user)
        return;
    setEnabled(false);
    const bool requested = RegService::Instance().RequestPasswordReset(user);
    setEnabled(true);
    if (!requested) {
        ProcessErrorKind(kOperationPassword, RegService::Instance().GetLastError());
        return;
    }
    // Reached after a successful request; a failed one leaves the saved accounts as they were.
    SavedAccounts::Instance().ClearCurrent();
    ShowMessage(QStringLiteral("reg_check_emal_for_password"));
}
