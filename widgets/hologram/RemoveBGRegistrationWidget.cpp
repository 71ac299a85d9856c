/*
 * Guides an operator to an API key and takes it in. BuildForm creates the widgets, and Init then
 * styles them, writes the step texts and connects the two buttons. The first two steps are rich
 * text rebuilt from a stored link each time that link changes, and the label itself opens the
 * link. The buttons only emit signals, so the receiver has to open the sign-up page or read the
 * key through GetApiKey.
 */
#include "widgets/hologram/RemoveBGRegistrationWidget.h"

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

// Part of the lookup key for the texts passed to Tr; renaming it detaches them from their existing
// translations.
const char* const kContext = "Frame";

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

// The style of the links in the steps: title text colour.
const QString kLinkStyle = QStringLiteral("color: #191919");

// A step text with the link inserted as an attribute value: markup in the
// URL stays text.
QString LinkedStep(const char* key, const QString& link)
{
    // Both values go in with one arg call, which scans the text once. Chained calls would rescan
    // the inserted link: a %2F in the URL would then have its %2 taken for the style's marker. The
    // translation has to offer %1 for the link and %2 for the style, with the link in double
    // quotes, the kind toHtmlEscaped converts.
    return TranslatorMessage::Tr(QLatin1String(key)).arg(link.toHtmlEscaped(), kLinkStyle);
}

QLabel* LinkLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    // The label hands a clicked link to the desktop and does not emit linkActivated, so this page
    // gets no notice of it. CreateAccountClicked comes from the button alone.
    label->setOpenExternalLinks(true);
    return label;
}

} // namespace

RemoveBGRegistrationWidget::RemoveBGRegistrationWidget(QWidget* parent)
    : QFrame(parent)
{
    BuildForm();
    Init();
}

void RemoveBGRegistrationWidget::BuildForm()
{
    setObjectName(QStringLiteral("RemoveBGRegistration"));
    setWindowTitle(Tr("Frame"));
    resize(288, 301);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(30, 25, 30, 30);
    page->setSpacing(0);

    auto* howTo = new QVBoxLayout();
    howTo->setSpacing(20);
    m_lblHowTo = new QLabel(Tr("How to get an API Key?"), this);
    m_lblHowTo->setObjectName(QStringLiteral("lblHowTo"));
    howTo->addWidget(m_lblHowTo);
    auto* steps = new QVBoxLayout();
    steps->setSpacing(10);
    m_lblStep1 = LinkLabel(this, "lblStep1");
    m_lblStep2 = LinkLabel(this, "lblStep2");
    // The third step has no link, so it is an ordinary label without the rich text and link
    // settings.
    m_lblStep3 = new QLabel(this);
    m_lblStep3->setObjectName(QStringLiteral("lblStep3"));
    m_lblStep3->setWordWrap(true);
    steps->addWidget(m_lblStep1);
    steps->addWidget(m_lblStep2);
    steps->addWidget(m_lblStep3);
    howTo->addLayout(steps);
    m_btnCreateAccount = new QPushButton(Tr("Create an account at the background removal service"), this);
    m_btnCreateAccount->setObjectName(QStringLiteral("btnCreateAccount"));
    // Without the alignment the layout would stretch the button across the full width of the page.
    howTo->addWidget(m_btnCreateAccount, 0, Qt::AlignLeft);
    page->addLayout(howTo);
    page->addSpacing(30);

    auto* keyBlock = new QVBoxLayout();
    keyBlock->setSpacing(15);
    // A starting text; SetCredits replaces it as a whole.
    m_lblCredits = new QLabel(
        Tr("To remove the background from this 3D View, you'll need to have at least % Credits on your account."),
        this);
    m_lblCredits->setObjectName(QStringLiteral("lblCredits"));
    m_lblCredits->setWordWrap(true);
    keyBlock->addWidget(m_lblCredits);
    auto* keyRow = new QHBoxLayout();
    // With no spacing the key field and the Submit button stand edge to edge.
    keyRow->setSpacing(0);
    m_txtAPIKey = new QLineEdit(this);
    m_txtAPIKey->setObjectName(QStringLiteral("txtAPIKey"));
    m_txtAPIKey->setPlaceholderText(Tr("Insert API Key"));
    MakeApiKeyField(m_txtAPIKey);
    m_btnSubmit = new QPushButton(Tr("Submit"), this);
    m_btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    keyRow->addWidget(m_txtAPIKey, 1);
    keyRow->addWidget(m_btnSubmit);
    keyBlock->addLayout(keyRow);
    page->addLayout(keyBlock);
    page->addStretch(1);
}

void RemoveBGRegistrationWidget::Init()
{
    ApplyLineEditPadding(this);
    ApplyLightPanelStyle(this);
    // 25, 25, 25 is #191919, the same colour kLinkStyle gives the links. The two are written
    // separately, so change them together.
    ApplyTextColorBold(m_lblHowTo, QColor(25, 25, 25), true);
    ApplyTextColorBold(m_lblCredits, QColor(25, 25, 25), true);
    ApplyButtonStyle(m_btnCreateAccount, ButtonStyleBlack);
    for (QLabel* step : {m_lblStep1, m_lblStep2, m_lblStep3})
        ApplyTextColor(step, QColor(72, 72, 72));
    // Replaces any style sheet set on this button before; a later setStyleSheet has to repeat the
    // padding to keep it.
    m_btnSubmit->setStyleSheet(QStringLiteral("padding-left: 20px; padding-right: 20px;"));
    // Writes both steps with the links as they stand now, so the labels have text before a setter
    // is called; each setter then rewrites its own step.
    UpdateCreateAccountText();
    UpdateDashboardText();
    m_lblStep3->setText(TranslatorMessage::Tr(QStringLiteral("#InsertAPIKey")));
    connect(m_btnCreateAccount, &QPushButton::clicked, this, &RemoveBGRegistrationWidget::OnCreateAccountClicked);
    connect(m_btnSubmit, &QPushButton::clicked, this, &RemoveBGRegistrationWidget::OnAPIKeySubmitClicked);
}

// Steps count from 1 to 3. Any other number gives null, so a caller with a computed number must
// check the result.
QLabel* RemoveBGRegistrationWidget::StepLabel(int step) const
{
    switch (step) {
    case 1:
        return m_lblStep1;
    case 2:
        return m_lblStep2;
    case 3:
        return m_lblStep3;
    default:
        return nullptr;
    }
}

void RemoveBGRegistrationWidget::UpdateCreateAccountText()
{
    m_lblStep1->setText(LinkedStep("#CreateRemoveBGAccount", m_createAccountLink));
}

void RemoveBGRegistrationWidget::UpdateDashboardText()
{
    m_lblStep2->setText(LinkedStep("#GoToMyDashboard", m_dashboardLink));
}

void RemoveBGRegistrationWidget::SetCreateAccountLink(const QString& link)
{
    // The link is stored first because the update reads the member, not the argument.
    m_createAccountLink = link;
    UpdateCreateAccountText();
}

void RemoveBGRegistrationWidget::SetDashboardLink(const QString& link)
{
    m_dashboardLink = link;
    UpdateDashboardText();
}

void RemoveBGRegistrationWidget::SetCredits(double credits)
{
    // Shows two decimals with a point in every locale, so 1.5 credits appear as 1.50.
    m_lblCredits->setText(TranslatorMessage::Tr(QStringLiteral("#CreditsToRemoveBG")).arg(QString::number(credits, 'f', 2)));
}

void RemoveBGRegistrationWidget::SetApiKey(const QString& key)
{
    m_txtAPIKey->setText(key);
}

QString RemoveBGRegistrationWidget::GetApiKey() const
{
    // Gives the typed text behind the bullets, untrimmed and unchecked; an empty field gives an
    // empty string.
    return m_txtAPIKey->text();
}

void RemoveBGRegistrationWidget::OnCreateAccountClicked()
{
    // A public slot, so calling it from code has the same effect as a click on the button.
    emit CreateAccountClicked();
}

void RemoveBGRegistrationWidget::OnAPIKeySubmitClicked()
{
    // Emitted for an empty field too, and without the key, so the receiver fetches and checks it.
    emit APIKeySubmitClicked();
}
