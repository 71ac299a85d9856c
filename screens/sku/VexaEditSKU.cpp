/*
 * Builds the SKU dialog in code and reports how it was left through the dialog result. The
 * constructor creates the widgets with BuildForm and hands them to the base class with SetContent;
 * SetDefaultTitle then fills in styles and texts. A caller such as AskSku puts the current SKU in,
 * runs the dialog, and reads the text back after it was accepted. The text is neither checked nor
 * trimmed here.
 */
#include "screens/sku/VexaEditSKU.h"

#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/inputs/BarCodeLineEdit.h"
#include "widgets/style/ButtonStyle.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
// The translation context for the window title and the description; the other texts go through the
// shared Translator contexts.
const char* const kContext = "VexaEditSKU";
}

VexaEditSKU::VexaEditSKU(QWidget* parent, bool skipMode)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
    , m_skipMode(skipMode)
{
    setObjectName(QStringLiteral("VexaEditSKU"));
    resize(640, 257);
    setWindowModality(Qt::ApplicationModal);
    // BuildForm must come before SetContent: SetDefaultTitle uses the labels, frames and buttons
    // without a null check, and it runs when the content is set.
    QWidget* content = BuildForm();
    SetContent(content);
    SetPreferredSize(QSize(640, 257));
    connect(m_btnSave, &QPushButton::clicked, this, &VexaEditSKU::OnClickSave);
    connect(m_btnSkip, &QPushButton::clicked, this, &VexaEditSKU::OnClickSkip);
}

// Creates the widgets without any texts and returns the outer frame. Each widget has a parent
// inside the dialog, so Qt deletes them with it and the member pointers own nothing.
QWidget* VexaEditSKU::BuildForm()
{
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_frMain = new QFrame(this);
    m_frMain->setObjectName(QStringLiteral("frMain"));
    m_frMain->setFrameShape(QFrame::NoFrame);
    m_frMain->setLineWidth(0);
    verticalLayout->addWidget(m_frMain);
    auto* verticalLayout2 = new QVBoxLayout(m_frMain);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setSpacing(0);
    verticalLayout2->setContentsMargins(0, 0, 0, 0);

    auto* frUp = new QFrame(m_frMain);
    frUp->setObjectName(QStringLiteral("frUp"));
    auto* verticalLayout3 = new QVBoxLayout(frUp);
    verticalLayout3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout3->setSpacing(10);
    verticalLayout3->setContentsMargins(30, 40, 30, 40);
    m_lblTitle = new QLabel(frUp);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = m_lblTitle->font();
    // font() returns a copy, so the changed font has to be set on the label again.
    bold.setWeight(QFont::Bold);
    m_lblTitle->setFont(bold);
    m_txtSKU = new BarCodeLineEdit(frUp);
    m_txtSKU->setObjectName(QStringLiteral("txtSKU"));
    verticalLayout3->addWidget(m_lblTitle);
    verticalLayout3->addWidget(m_txtSKU);
    verticalLayout2->addWidget(frUp);

    m_frButtons = new QFrame(m_frMain);
    m_frButtons->setObjectName(QStringLiteral("frButtons"));
    auto* horizontalLayout = new QHBoxLayout(m_frButtons);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(20);
    horizontalLayout->setContentsMargins(30, 25, 30, 25);
    m_lblDescription = new QLabel(m_frButtons);
    m_lblDescription->setObjectName(QStringLiteral("lblDescription"));
    m_lblDescription->setWordWrap(true);
    m_btnSave = new QPushButton(m_frButtons);
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    // In a dialog, Enter presses the default button unless the focused widget uses the key itself.
    m_btnSave->setDefault(true);
    m_btnSkip = new QPushButton(m_frButtons);
    m_btnSkip->setObjectName(QStringLiteral("btnSkip"));
    horizontalLayout->addWidget(m_lblDescription);
    // The expanding spacer takes the spare width, which keeps both buttons at the right edge. The
    // layout owns it.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout->addWidget(m_btnSave);
    horizontalLayout->addWidget(m_btnSkip);
    verticalLayout2->addWidget(m_frButtons);
    return m_frMain;
}

void VexaEditSKU::SetDefaultTitle()
{
    setWindowTitle(QCoreApplication::translate(kContext, "Edit SKU"));
    ApplyWhitePanelStyle(m_frMain);
    ApplyLightPanelStyle(m_frButtons);
    ApplyButtonStyle(m_btnSave, ButtonStyleBlack);
    ApplyButtonStyle(m_btnSkip, ButtonStyleDarkGrey);
    ApplyLineEditPadding(m_txtSKU);
    m_btnSave->setText(TranslatorButton::Tr(QStringLiteral("Save")));
    // Only the wording depends on the mode: the button rejects the dialog in both, so a caller
    // can't tell skip from cancel by the result.
    m_btnSkip->setText(TranslatorButton::Tr(m_skipMode ? QStringLiteral("Skip") : QStringLiteral("Cancel")));
    m_lblTitle->setText(TranslatorMessage::Tr(QStringLiteral("Enter model SKU")));
    AppendStyleSheet(m_lblDescription,
                     QStringLiteral("QWidget{font-size: %1px;}").arg(Settings::Sizes().SmallTextPx));
    // Wraps the description at about 50 average characters: with an average of 6 pixels the label
    // is 300 wide. The width is fixed here and does not follow a later font change.
    m_lblDescription->setFixedWidth(QFontMetrics(m_lblDescription->font()).averageCharWidth() * 50);
    // The source text is a key, which Qt shows as it is when no translation is found.
    m_lblDescription->setText(QCoreApplication::translate(kContext, "edit_SKU_description"));
}

void VexaEditSKU::SetSku(const QString& sku)
{
    m_txtSKU->setText(sku);
}

QString VexaEditSKU::GetSku() const
{
    return m_txtSKU->text();
}

// Gives callers the line itself, so that AskSku can have control characters removed in place
// before it reads the text. The dialog keeps ownership.
QLineEdit* VexaEditSKU::SkuLine() const
{
    return m_txtSKU;
}

void VexaEditSKU::OnClickSave()
{
    // Closes the dialog with any text, even an empty or badly formed one. AskSku checks it
    // afterwards and opens a new dialog if it is refused.
    accept();
}

void VexaEditSKU::OnClickSkip()
{
    reject();
}
