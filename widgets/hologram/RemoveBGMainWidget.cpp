/*
 * Shows an account's balances, the price of a run and the API key, and passes button clicks on as
 * signals without acting on them. The constructor builds the form, then fills the description,
 * connects the buttons and applies the styles, all of which need the widgets to exist. Fixed texts
 * are looked up by their English wording through Tr, while the description and the amounts go
 * through TranslatorMessage with keys that start with a hash sign. Values come in through the
 * setters, which overwrite the starting texts.
 */
#include "widgets/hologram/RemoveBGMainWidget.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/hologram/ApiKeyField.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Part of the lookup key for every Tr text here: under another context name existing translations
// are not found and the English source text is shown.
const char* const kContext = "RemoveBGMain";

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

QString Amount(double value)
{
    return QString::number(value, 'f', 2);
}

// Constructed during static initialisation, before the application object exists; QColor is a
// plain value type, so that is allowed. A QPixmap or QFont could not be placed here the same way.
const QColor kBodyText(72, 72, 72);

} // namespace

RemoveBGMainWidget::RemoveBGMainWidget(QWidget* parent)
    : QFrame(parent)
{
    BuildForm();
    SetDescription();
    ConnectSignals();
    ApplyStyle();
}

void RemoveBGMainWidget::BuildForm()
{
    setObjectName(QStringLiteral("RemoveBGMain"));
    setWindowTitle(QStringLiteral("RemoveBGMain"));
    resize(374, 344);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(30, 25, 30, 30);
    page->setSpacing(0);

    auto* intro = new QVBoxLayout();
    intro->setSpacing(15);
    m_lblTitle = new QLabel(Tr("Use the background removal service for this 3D View"), this);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setWordWrap(true);
    m_lblDescription = new QLabel(this);
    m_lblDescription->setObjectName(QStringLiteral("lblDescription"));
    m_lblDescription->setWordWrap(true);
    intro->addWidget(m_lblTitle);
    intro->addWidget(m_lblDescription);
    auto* useRow = new QHBoxLayout();
    // The place marker is not filled in here; SetSpendCredits replaces the whole text with one
    // that holds the amount.
    m_btnUseService = new QPushButton(Tr("Use service and spend %1 credits"), this);
    m_btnUseService->setObjectName(QStringLiteral("btnUseService"));
    useRow->addWidget(m_btnUseService);
    // The stretch takes the spare width, so the button keeps its natural size at the left.
    useRow->addStretch(1);
    intro->addLayout(useRow);
    page->addLayout(intro);
    page->addSpacing(30);

    auto* account = new QVBoxLayout();
    account->setSpacing(15);
    m_lblAccountTitle = new QLabel(Tr("Your background removal service account"), this);
    m_lblAccountTitle->setObjectName(QStringLiteral("lblAccountTitle"));
    account->addWidget(m_lblAccountTitle);
    // The balance labels are children of this container, so hiding it removes all three together
    // and leaves the title in place.
    m_wgtAccountDetails = new QWidget(this);
    m_wgtAccountDetails->setObjectName(QStringLiteral("wgtAccountDetails"));
    auto* details = new QVBoxLayout(m_wgtAccountDetails);
    details->setSpacing(5);
    details->setContentsMargins(0, 0, 0, 0);
    // The amounts in these three labels are starting texts, not account data; they stand until the
    // balance setters run.
    m_lblTotal = new QLabel(Tr("Total Balance: 1.00"), m_wgtAccountDetails);
    m_lblTotal->setObjectName(QStringLiteral("lblTotal"));
    m_lblSubscription = new QLabel(Tr("Subscription Balance: 0.00"), m_wgtAccountDetails);
    m_lblSubscription->setObjectName(QStringLiteral("lblSubscription"));
    m_lblPayAsYouGo = new QLabel(Tr("Pay as you go Credits: 1.00"), m_wgtAccountDetails);
    m_lblPayAsYouGo->setObjectName(QStringLiteral("lblPayAsYouGo"));
    details->addWidget(m_lblTotal);
    details->addWidget(m_lblSubscription);
    details->addWidget(m_lblPayAsYouGo);
    account->addWidget(m_wgtAccountDetails);

    // Holds the key row and also the reset and about buttons, so hiding or disabling it affects
    // them as well.
    m_wgtApiKey = new QWidget(this);
    m_wgtApiKey->setObjectName(QStringLiteral("wgtApiKey"));
    auto* keyBlock = new QVBoxLayout(m_wgtApiKey);
    keyBlock->setSpacing(15);
    // The 15 pixels on top add to the account layout's spacing of 15, which leaves 30 between the
    // balances and the key row.
    keyBlock->setContentsMargins(0, 15, 0, 0);
    m_frameApiKey = new QFrame(m_wgtApiKey);
    m_frameApiKey->setObjectName(QStringLiteral("frameApiKey"));
    auto* keyRow = new QHBoxLayout(m_frameApiKey);
    keyRow->setSpacing(6);
    // No right margin, so the Update button reaches the edge of the panel while the caption is set
    // in by 15.
    keyRow->setContentsMargins(15, 0, 0, 0);
    m_lblApiKey = new QLabel(Tr("API Key:"), m_frameApiKey);
    m_lblApiKey->setObjectName(QStringLiteral("lblApiKey"));
    m_txtApiKey = new QLineEdit(m_frameApiKey);
    m_txtApiKey->setObjectName(QStringLiteral("txtApiKey"));
    // The surrounding frame gets the panel style in ApplyStyle, so the field draws no border of
    // its own.
    m_txtApiKey->setFrame(false);
    MakeApiKeyField(m_txtApiKey);
    m_btnUpdate = new QPushButton(Tr("Update"), m_frameApiKey);
    m_btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    keyRow->addWidget(m_lblApiKey);
    keyRow->addWidget(m_txtApiKey, 1);
    keyRow->addWidget(m_btnUpdate);
    keyBlock->addWidget(m_frameApiKey);
    auto* accountButtons = new QHBoxLayout();
    accountButtons->setSpacing(20);
    m_btnReset = new QPushButton(Tr("Reset account"), m_wgtApiKey);
    m_btnReset->setObjectName(QStringLiteral("btnReset"));
    m_btnAbout = new QPushButton(Tr("What is the background removal service?"), m_wgtApiKey);
    m_btnAbout->setObjectName(QStringLiteral("btnAbout"));
    accountButtons->addWidget(m_btnReset);
    accountButtons->addWidget(m_btnAbout);
    accountButtons->addStretch(1);
    keyBlock->addLayout(accountButtons);
    account->addWidget(m_wgtApiKey);
    page->addLayout(account);
    page->addStretch(1);
}

void RemoveBGMainWidget::ConnectSignals()
{
    // Signals are connected straight to signals, and the checked argument of clicked is dropped.
    // None of them carries data: a receiver of the update signal reads the key through GetApiKey.
    connect(m_btnUseService, &QPushButton::clicked, this, &RemoveBGMainWidget::SignalUseServiceClicked);
    connect(m_btnUpdate, &QPushButton::clicked, this, &RemoveBGMainWidget::SignalUpdateApiKeyClicked);
    connect(m_btnReset, &QPushButton::clicked, this, &RemoveBGMainWidget::SignalResetAccountClicked);
    connect(m_btnAbout, &QPushButton::clicked, this, &RemoveBGMainWidget::SignalAboutRemoveBGClicked);
}

void RemoveBGMainWidget::ApplyStyle()
{
    ApplyButtonStyle(m_btnUseService, ButtonStyleBlack);
    ApplyButtonStyle(m_btnReset, ButtonStyleWhiteBordered);
    ApplyButtonStyle(m_btnAbout, ButtonStyleWhiteBordered);
    ApplyButtonStyle(m_btnUpdate, ButtonStyleGrey);
    SetBoldFont(m_lblTitle);
    SetBoldFont(m_lblAccountTitle);
    // A further label with body text has to be added to this list to get the same colour.
    for (QLabel* label : {m_lblDescription, m_lblTotal, m_lblSubscription, m_lblPayAsYouGo})
        ApplyTextColor(label, kBodyText);
    ApplyWhitePanelStyle(m_frameApiKey);
    ApplyBorderlessStyle(m_txtApiKey);
}

void RemoveBGMainWidget::SetDescription()
{
    // Takes no input; each call looks the text up again, so it can be repeated to refresh this one
    // label. The texts set in BuildForm are not refreshed by it.
    m_lblDescription->setText(TranslatorMessage::Tr(QStringLiteral("#RemoveBGMainDescription")));
}

void RemoveBGMainWidget::SetTotalBalance(double amount)
{
    // The translated text supplies both the wording and the place marker. A translation without a
    // marker keeps its wording but shows no amount, and Qt logs a warning; the other amount
    // setters work the same way.
    m_lblTotal->setText(TranslatorMessage::Tr(QStringLiteral("#TotalBalance")).arg(Amount(amount)));
}

void RemoveBGMainWidget::SetSubscriptionBalance(double amount)
{
    m_lblSubscription->setText(TranslatorMessage::Tr(QStringLiteral("#SubscriptionBalance")).arg(Amount(amount)));
}

void RemoveBGMainWidget::SetPayAsYouGoBalance(double amount)
{
    m_lblPayAsYouGo->setText(TranslatorMessage::Tr(QStringLiteral("#PayAsYouGoBalance")).arg(Amount(amount)));
}

void RemoveBGMainWidget::SetSpendCredits(double credits)
{
    m_btnUseService->setText(TranslatorMessage::Tr(QStringLiteral("#SpendCredits")).arg(Amount(credits)));
}

void RemoveBGMainWidget::SetApiKey(const QString& key)
{
    // Replaces whatever the operator has typed, and emits none of this page's signals.
    m_txtApiKey->setText(key);
}

QString RemoveBGMainWidget::GetApiKey() const
{
    // Returns the real characters, not the bullets on screen, exactly as entered: spaces around a
    // pasted key are kept.
    return m_txtApiKey->text();
}
