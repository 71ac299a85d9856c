#include "screens/account/tokens/AddClientToken.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/style/ButtonStyle.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const char* const kContext = "AddClientToken";
}

AddClientToken::AddClientToken(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    setObjectName(QStringLiteral("AddClientToken"));
    resize(579, 398);
    setWindowModality(Qt::ApplicationModal);
    SetContent(BuildForm());
    SetPreferredSize(QSize(579, 398));
    connect(this, &AddClientToken::SignalSetTokenName, this, &AddClientToken::SetTokenNameImpl);
    connect(this, &AddClientToken::SignalSetToken, this, &AddClientToken::SetTokenImpl);
    connect(m_btnOk, &QPushButton::clicked, this, &AddClientToken::OnClickOk);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* AddClientToken::BuildForm()
{
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frMain = new QFrame(this);
    m_frMain->setObjectName(QStringLiteral("frMain"));
    outer->addWidget(m_frMain);
    auto* mainLayout = new QVBoxLayout(m_frMain);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    m_frUp = new QFrame(m_frMain);
    m_frUp->setObjectName(QStringLiteral("frUp"));
    auto* upLayout = new QVBoxLayout(m_frUp);
    upLayout->setSpacing(15);
    upLayout->setContentsMargins(30, 30, 30, 30);
    m_lblIcon = new QLabel(m_frUp);
    m_lblIcon->setObjectName(QStringLiteral("lblIcon"));
    m_lblIcon->setPixmap(QPixmap(QStringLiteral(":/Revidovuz/icons/grey/windowIcons/add_token.svg")));
    m_lblIcon->setAlignment(Qt::AlignCenter);
    m_lblDescription = new QLabel(m_frUp);
    m_lblDescription->setObjectName(QStringLiteral("lblDescription"));
    m_lblDescription->setWordWrap(true);
    upLayout->addWidget(m_lblIcon);
    upLayout->addWidget(m_lblDescription);

    auto* fields = new QGridLayout();
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(10);
    m_lblTokenName = new QLabel(m_frUp);
    m_lblTokenName->setObjectName(QStringLiteral("lblTokenName"));
    m_txtTokenName = new QLineEdit(m_frUp);
    m_txtTokenName->setObjectName(QStringLiteral("txtTokenName"));
    m_txtTokenName->setMaxLength(150);
    m_lblToken = new QLabel(m_frUp);
    m_lblToken->setObjectName(QStringLiteral("lblToken"));
    m_txtToken = new QLineEdit(m_frUp);
    m_txtToken->setObjectName(QStringLiteral("txtToken"));
    m_txtToken->setMaxLength(200);
    m_txtToken->setEchoMode(QLineEdit::Password);
    m_txtToken->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 100);
    fields->addWidget(m_lblTokenName, 0, 0);
    fields->addWidget(m_txtTokenName, 0, 1);
    fields->addWidget(m_lblToken, 1, 0);
    fields->addWidget(m_txtToken, 1, 1);
    upLayout->addLayout(fields);
    mainLayout->addWidget(m_frUp, 1);

    m_frBtns = new QFrame(m_frMain);
    m_frBtns->setObjectName(QStringLiteral("frBtns"));
    auto* buttons = new QHBoxLayout(m_frBtns);
    buttons->setSpacing(20);
    buttons->setContentsMargins(30, 20, 30, 20);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnOk = new QPushButton(m_frBtns);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setAutoDefault(true);
    m_btnCancel = new QPushButton(m_frBtns);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    mainLayout->addWidget(m_frBtns);
    return m_frMain;
}

void AddClientToken::SetDefaultTitle()
{
    setWindowTitle(QCoreApplication::translate(kContext, "Add client token"));
    ApplyWhitePanelStyle(m_frMain);
    ApplyWhitePanelStyle(m_frUp);
    ApplyLightPanelStyle(m_frBtns);
    ApplyButtonStyle(m_btnOk, ButtonStyleBlack);
    ApplyButtonStyle(m_btnCancel, ButtonStyleDarkGrey);
    ApplyLineEditPadding(m_txtTokenName);
    ApplyLineEditPadding(m_txtToken);
    m_lblDescription->setText(TranslatorMessage::Tr(QStringLiteral("#AddTokenDescription")));
    m_lblTokenName->setText(QCoreApplication::translate(kContext, "Account name"));
    m_lblToken->setText(QCoreApplication::translate(kContext, "Token"));
    m_btnOk->setText(TranslatorButton::Tr(QStringLiteral("Ok")));
    m_btnCancel->setText(TranslatorButton::Tr(QStringLiteral("Cancel")));
    const int nameWidth = QFontMetrics(m_lblTokenName->font()).horizontalAdvance(m_lblTokenName->text()) + 20;
    const int width = std::max(nameWidth, QFontMetrics(m_lblToken->font()).horizontalAdvance(m_lblToken->text())) + 10;
    m_lblTokenName->setFixedWidth(width);
    m_lblToken->setFixedWidth(width);
}

bool AddClientToken::ExecAdd()
{
    setWindowTitle(QCoreApplication::translate(kContext, "Add Account"));
    return exec() == QDialog::Accepted;
}

bool AddClientToken::ExecEdit(const QString& name, const QString& token)
{
    setWindowTitle(QCoreApplication::translate(kContext, "Edit Account"));
    m_txtTokenName->setText(name.isEmpty() ? QStringLiteral("Undefined token") : name);
    m_txtTokenName->setEnabled(false);
    m_txtToken->setText(token);
    return exec() == QDialog::Accepted;
}

QString AddClientToken::TokenName() const
{
    return m_txtTokenName->text();
}

QString AddClientToken::Token() const
{
    return m_txtToken->text().trimmed();
}

void AddClientToken::OnClickOk()
{
    if (m_txtTokenName->text().isEmpty()) {
        VexaMessageBox box(QStringLiteral("#AccountShoudntBeEmpty"), this);
        ExecMessageBox(&box);
        return;
    }
    if (m_txtToken->text().isEmpty()) {
        VexaMessageBox box(QStringLiteral("#TokenShouldntBeEmpty"), this);
        ExecMessageBox(&box);
        return;
    }
    accept();
}

void AddClientToken::SetTokenNameImpl(const QString& name)
{
    m_txtTokenName->setText(name);
    // A name shown again is selected, so typing replaces it instead of
    // running on after it.
    m_txtTokenName->selectAll();
    m_txtTokenName->setFocus();
}

void AddClientToken::SetTokenImpl(const QString& token)
{
    m_txtToken->setText(token);
}
