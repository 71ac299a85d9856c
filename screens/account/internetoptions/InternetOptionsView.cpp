/*
 * Lays out the proxy form, converts between its widgets and ProxySettings, and reports Ok, Cancel
 * and closing to a delegate. The radio buttons drive everything else: they decide the proxy type
 * and whether the address, port, user and password fields are enabled. SetDefaultTitle also
 * creates the validator, so it has to run before Validate. The delegate is held weakly and locked
 * for each report, so an event that comes after its release is dropped. Being disabled doubles as
 * the "busy" state, in which the dialog refuses to be closed by the user.
 */
#include "screens/account/internetoptions/InternetOptionsView.h"

#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/StyleAppliers.h"
#include "widgets/validation/FieldTypes.h"
#include "widgets/validation/Validator.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr char kContext[] = "InternetOptions";
// These numbers are the values of ProxySettings::type, which is also what gets stored. The
// presenter repeats the ones for system and no proxy, so a change here must be made there too.
const int kSystemProxy = 0;
const int kSocks5 = 1;
const int kNoProxy = 2;
const int kHttp = 3;

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

QLineEdit* MakeField(const QString& objectName, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    // The validation border is drawn through the object's name.
    field->setObjectName(objectName);
    return field;
}

QRadioButton* MakeChoice(const QString& objectName, const char* text, QWidget* parent)
{
    auto* button = new QRadioButton(Tr(text), parent);
    button->setObjectName(objectName);
    return button;
}

} // namespace

InternetOptionsView::InternetOptionsView(std::weak_ptr<IInternetOptionsViewDelegate> delegate, QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_delegate(std::move(delegate))
{
    setObjectName(QLatin1String(kContext));

    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    m_main = new QFrame(this);
    m_main->setObjectName(QStringLiteral("frMain"));
    dialogLayout->addWidget(m_main);
    auto* layout = new QVBoxLayout(m_main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_proxy = new QFrame(m_main);
    m_proxy->setObjectName(QStringLiteral("frProxy"));
    auto* proxyLayout = new QVBoxLayout(m_proxy);
    proxyLayout->setContentsMargins(25, 20, 25, 20);
    proxyLayout->setSpacing(12);
    m_disabled = MakeChoice(QStringLiteral("rbDisabled"), "Disabled", m_proxy);
    m_system = MakeChoice(QStringLiteral("rbDefault"), "System proxy", m_proxy);
    m_http = MakeChoice(QStringLiteral("rbHttp"), "HTTP", m_proxy);
    m_socks = MakeChoice(QStringLiteral("rbSocks5"), "SOCKS5", m_proxy);
    // A button group is exclusive by default, so checking one choice unchecks the others.
    auto* group = new QButtonGroup(this);
    auto* types = new QHBoxLayout;
    for (QRadioButton* button : {m_disabled, m_system, m_http, m_socks}) {
        group->addButton(button);
        types->addWidget(button);
    }
    types->addStretch();
    proxyLayout->addLayout(types);
    // buttonClicked fires for clicks but not for setChecked, so code that checks a button itself
    // must call UpdateFieldsEnabled afterwards.
    connect(group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            [this] { UpdateFieldsEnabled(); });

    m_fields = new QFrame(m_proxy);
    m_fields->setObjectName(QStringLiteral("frTxt"));
    auto* fields = new QGridLayout(m_fields);
    fields->setContentsMargins(0, 0, 0, 0);
    m_address = MakeField(QStringLiteral("txtAddress"), m_fields);
    m_port = MakeField(QStringLiteral("txtPort"), m_fields);
    // Five characters are enough for the largest port, 65535.
    m_port->setMaxLength(5);
    m_user = MakeField(QStringLiteral("txtUser"), m_fields);
    m_password = MakeField(QStringLiteral("txtPsw"), m_fields);
    m_password->setEchoMode(QLineEdit::Password);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Address", m_address}, {"Port", m_port}, {"User", m_user}, {"Password", m_password}};
    int row = 0;
    for (const auto& [text, field] : rows) {
        auto* label = new QLabel(Tr(text), m_fields);
        // Drops the "txt" prefix to name the label after its field: "txtPort" gives "Port" and so
        // "lblPort".
        label->setObjectName(QStringLiteral("lbl") + field->objectName().mid(3));
        fields->addWidget(label, row, 0);
        fields->addWidget(field, row, 1);
        ++row;
    }
    proxyLayout->addWidget(m_fields);
    layout->addWidget(m_proxy, 1);

    m_buttons = new QFrame(m_main);
    m_buttons->setObjectName(QStringLiteral("frButtons"));
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(25, 12, 25, 12);
    m_waiting = new QLabel(Tr("Waiting for connection"), m_buttons);
    m_waiting->setObjectName(QStringLiteral("lblCheckConnection"));
    m_waiting->setVisible(false);
    buttons->addWidget(m_waiting);
    buttons->addStretch();
    m_ok = new QPushButton(Tr("Ok"), m_buttons);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    // Enter presses Ok; Cancel has auto-default switched off so that it does not compete.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(Tr("Cancel"), m_buttons);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setAutoDefault(false);
    for (QPushButton* button : {m_ok, m_cancel}) {
        button->setMinimumSize(100, 32);
        buttons->addWidget(button);
    }
    layout->addWidget(m_buttons);

    SetContent(m_main);

    // editingFinished comes on Enter or when the field loses focus, so the text is tidied after
    // typing and not during it.
    connect(m_address, &QLineEdit::editingFinished, this, &InternetOptionsView::OnAddressEdited);
    connect(m_port, &QLineEdit::editingFinished, this, &InternetOptionsView::OnPortEdited);
    // The locked pointer keeps the delegate alive until the handler has returned.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (auto delegate = m_delegate.lock())
            delegate->OnOkClicked();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (auto delegate = m_delegate.lock())
            delegate->OnCancelClicked();
    });
    // Gives the form a defined choice before any settings arrive, with the fields greyed out to
    // match.
    m_disabled->setChecked(true);
    UpdateFieldsEnabled();
}

InternetOptionsView::~InternetOptionsView() = default;

void InternetOptionsView::SetDefaultTitle()
{
    setWindowTitle(Tr("Internet Options"));
    // The title may be set more than once; the check keeps the validator and its two rules from
    // being created again.
    if (!m_validator) {
        m_validator = new fieldvalidation::Validator(this);
        m_validator->AddUnit(m_address, fieldvalidation::ProxyAddress, true);
        m_validator->AddUnit(m_port, fieldvalidation::ProxyPort, true);
    }
}

// Also installs the port's input validator. Until this has run the field accepts any five
// characters, and GetPort alone does the range check.
void InternetOptionsView::ApplyStyle()
{
    ApplyWhitePanelStyle(m_main);
    ApplyLightPanelStyle(m_buttons);
    ApplyLineEditPadding(m_proxy);
    ApplyRadioButtonStyle(m_proxy);
    ApplyButtonStyle(m_cancel, ButtonStyleDarkGrey);
    // Only digits, and no number above the largest port, can be typed.
    m_port->setValidator(new QIntValidator(0, kMaxPort, m_port));
}

// Ends any waiting state as well, so the dialog is enabled afterwards.
void InternetOptionsView::SetSettings(const ProxySettings& settings)
{
    SetWaiting(false);
    m_password->setText(settings.password);
    m_address->setText(settings.address);
    m_user->setText(settings.user);
    // Clamping comes before the narrowing cast: 70000 becomes 65535, where the bare cast would
    // wrap it to 4464. A negative port becomes 0, which SetPort ignores.
    SetPort(static_cast<quint16>(std::clamp(settings.port, 0, static_cast<int>(kMaxPort))));
    SetProxyType(settings.type);
    UpdateFieldsEnabled();
}

// The fields are read even when they are disabled, so choosing "Disabled" and pressing Ok still
// hands back the address, port, user and password.
ProxySettings InternetOptionsView::GetSettings() const
{
    ProxySettings settings;
    settings.address = m_address->text();
    settings.port = GetPort();
    settings.user = m_user->text();
    settings.password = m_password->text();
    settings.type = GetProxyType();
    return settings;
}

// Covers the address and port; the user and password have no rule here, so a proxy without a login
// passes.
bool InternetOptionsView::Validate()
{
    return m_validator->Validate(false);
}

void InternetOptionsView::SetWaiting(bool waiting)
{
    m_waiting->setVisible(waiting);
    // Disabling the dialog blocks its buttons and also makes reject and closeEvent do nothing.
    setEnabled(!waiting);
}

int InternetOptionsView::GetProxyType() const
{
    if (m_disabled->isChecked())
        return kNoProxy;
    if (m_http->isChecked())
        return kHttp;
    if (m_socks->isChecked())
        return kSocks5;
    if (m_system->isChecked())
        return kSystemProxy;
    // Covers the case that no button is checked.
    return kNoProxy;
}

void InternetOptionsView::SetProxyType(int type)
{
    switch (type) {
    case kSystemProxy: m_system->setChecked(true); break;
    case kSocks5: m_socks->setChecked(true); break;
    case kHttp: m_http->setChecked(true); break;
    // An unknown number selects "Disabled", so a stored type of 7 would read back as 2.
    default: m_disabled->setChecked(true); break;
    }
}

// Answers 0 for text that is empty, not a number or above the largest port: "8080" gives 8080,
// "70000" gives 0.
quint16 InternetOptionsView::GetPort() const
{
    bool isNumber = false;
    const uint port = m_port->text().toUInt(&isNumber, 10);
    return isNumber && port <= kMaxPort ? static_cast<quint16>(port) : 0;
}

void InternetOptionsView::SetPort(quint16 port)
{
    // Port 0 stands for "none" and leaves the field's text as it is, so no "0" appears in it.
    if (port != 0)
        m_port->setText(QString::number(port));
}

bool InternetOptionsView::IsManualProxy() const
{
    return !m_disabled->isChecked() && !m_system->isChecked();
}

// Disabling the frame disables the fields inside it. Error marks are cleared too, as a field that
// cannot be edited should not stay marked.
void InternetOptionsView::UpdateFieldsEnabled()
{
    const bool manual = IsManualProxy();
    m_fields->setEnabled(manual);
    // The constructor calls this before the validator exists, hence the null test.
    if (!manual && m_validator)
        m_validator->ResetMarks();
}

void InternetOptionsView::OnAddressEdited()
{
    const QString trimmed = m_address->text().trimmed();
    // setText moves the cursor and clears the undo history, so it is called only when trimming
    // changed something.
    if (trimmed != m_address->text())
        m_address->setText(trimmed);
}

// Rewrites a usable number in plain form: "0080" becomes "80" and "70000" becomes "65535". Text
// that is no number, or 0, stays as typed.
void InternetOptionsView::OnPortEdited()
{
    bool isNumber = false;
    const uint port = std::min<uint>(m_port->text().trimmed().toUInt(&isNumber, 10), kMaxPort);
    if (isNumber && port != 0)
        m_port->setText(QString::number(port));
}

// Calls the base version directly, so the delegate gets no OnClose and the enabled check in reject
// is passed over.
void InternetOptionsView::Dismiss()
{
    QDialog::reject();
}

// Escape arrives here, and so does the window's close button, because QDialog's close handling
// calls reject.
void InternetOptionsView::reject()
{
    if (!isEnabled())
        return;
    // An accepted dialog has the result 1 and is not reported as closed. The report goes out
    // before the base call ends exec.
    if (result() == 0) {
        if (auto delegate = m_delegate.lock())
            delegate->OnClose();
    }
    QDialog::reject();
}

void InternetOptionsView::closeEvent(QCloseEvent* event)
{
    if (!isEnabled()) {
        // An ignored close event leaves the window open, here for as long as the connection check
        // runs.
        event->ignore();
        return;
    }
    IVexaDialogWidget::closeEvent(event);
}
