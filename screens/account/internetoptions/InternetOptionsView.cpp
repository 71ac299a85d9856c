#include "screens/account/internetoptions/InternetOptionsView.h"

#include "widgets/validation/FieldTypes.h"
#include "widgets/validation/Validator.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const int kSystemProxy = 0;
const int kSocks5 = 1;
const int kNoProxy = 2;
const int kHttp = 3;

QLineEdit* MakeField(const QString& objectName, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    // The validation border is drawn through the object's name.
    field->setObjectName(objectName);
    return field;
}

} // namespace

InternetOptionsView::InternetOptionsView(std::weak_ptr<IInternetOptionsViewDelegate> delegate, QWidget* parent)
    : QDialog(parent)
    , m_delegate(std::move(delegate))
{
    setWindowTitle(QStringLiteral("Internet Options"));
    setModal(true);

    m_disabled = new QRadioButton(QStringLiteral("Disabled"), this);
    m_system = new QRadioButton(QStringLiteral("System proxy"), this);
    m_http = new QRadioButton(QStringLiteral("HTTP"), this);
    m_socks = new QRadioButton(QStringLiteral("SOCKS5"), this);
    auto* group = new QButtonGroup(this);
    for (QRadioButton* button : {m_disabled, m_system, m_http, m_socks})
        group->addButton(button);
    connect(group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            [this] { UpdateFieldsEnabled(); });

    m_address = MakeField(QStringLiteral("proxyAddress"), this);
    m_port = MakeField(QStringLiteral("proxyPort"), this);
    m_port->setValidator(new QIntValidator(0, 65535, m_port));
    m_user = MakeField(QStringLiteral("proxyUser"), this);
    m_password = MakeField(QStringLiteral("proxyPassword"), this);
    m_password->setEchoMode(QLineEdit::Password);

    m_waiting = new QLabel(QStringLiteral("Waiting for connection"), this);
    m_waiting->setVisible(false);
    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_ok->setDefault(true);

    auto* types = new QHBoxLayout;
    for (QRadioButton* button : {m_disabled, m_system, m_http, m_socks})
        types->addWidget(button);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Address"), m_address);
    fields->addRow(QStringLiteral("Port"), m_port);
    fields->addRow(QStringLiteral("User"), m_user);
    fields->addRow(QStringLiteral("Password"), m_password);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_waiting);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(types);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    m_validator = new fieldvalidation::Validator(this);
    m_validator->AddUnit(m_address, fieldvalidation::ProxyAddress, true);
    m_validator->AddUnit(m_port, fieldvalidation::ProxyPort, true);

    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (auto delegate = m_delegate.lock())
            delegate->OnOkClicked();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (auto delegate = m_delegate.lock())
            delegate->OnCancelClicked();
    });
    m_disabled->setChecked(true);
    UpdateFieldsEnabled();
}

InternetOptionsView::~InternetOptionsView() = default;

void InternetOptionsView::SetSettings(const ProxySettings& settings)
{
    setEnabled(true);
    m_address->setText(settings.address);
    m_user->setText(settings.user);
    m_password->setText(settings.password);
    m_port->setText(settings.port != 0 ? QString::number(settings.port) : QString());
    switch (settings.type) {
    case kSystemProxy: m_system->setChecked(true); break;
    case kSocks5: m_socks->setChecked(true); break;
    case kHttp: m_http->setChecked(true); break;
    default: m_disabled->setChecked(true); break;
    }
    UpdateFieldsEnabled();
}

ProxySettings InternetOptionsView::GetSettings() const
{
    ProxySettings settings;
    settings.address = m_address->text();
    bool isNumber = false;
    const uint port = m_port->text().toUInt(&isNumber, 10);
    settings.port = isNumber ? static_cast<int>(port) : 0;
    settings.user = m_user->text();
    settings.password = m_password->text();
    if (m_http->isChecked())
        settings.type = kHttp;
    else if (m_socks->isChecked())
        settings.type = kSocks5;
    else if (m_system->isChecked())
        settings.type = kSystemProxy;
    else
        settings.type = kNoProxy;
    return settings;
}

bool InternetOptionsView::Validate()
{
    return m_validator->Validate(false);
}

void InternetOptionsView::SetBusy(bool busy)
{
    m_waiting->setVisible(busy);
    setEnabled(!busy);
}

void InternetOptionsView::Dismiss()
{
    QDialog::reject();
}

void InternetOptionsView::reject()
{
    if (!isEnabled())
        return;
    if (auto delegate = m_delegate.lock())
        delegate->OnViewClosed();
    QDialog::reject();
}

void InternetOptionsView::UpdateFieldsEnabled()
{
    const bool manual = m_http->isChecked() || m_socks->isChecked();
    for (QLineEdit* field : {m_address, m_port, m_user, m_password})
        field->setEnabled(manual);
}
