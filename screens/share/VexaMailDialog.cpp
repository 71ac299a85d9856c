/*
 * Builds a small form with one address field and hands the typed text to whoever listens to
 * sendClick. The constructor creates the widgets and then wires the buttons; Send emits the
 * address and accepts, while Cancel rejects without emitting it. ApplyStyle later sets sizes from
 * the settings on the widgets already built.
 */
#include "screens/share/VexaMailDialog.h"

#include "screens/share/ShareDialogStyle.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const kContext = "EmailWindowClass";
}

VexaMailDialog::VexaMailDialog(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    setObjectName(QStringLiteral("EmailWindowClass"));
    resize(515, 149);
    // The form must be built before the connections below, because BuildForm creates the two
    // buttons they use.
    SetContent(BuildForm());
    connect(m_btnSend, &QPushButton::clicked, this, &VexaMailDialog::onSendClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &VexaMailDialog::onCancelClick);
}

// Creates the widgets with Qt parents, which delete them along with the dialog, so the member
// pointers own nothing. Returns the framed main widget, which the constructor passes to
// SetContent.
QWidget* VexaMailDialog::BuildForm()
{
    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    auto* mainWidget = new QWidget(this);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setAttribute(Qt::WA_StyledBackground);
    // The style is made for the widget's object name, so the name has to be set first; a later
    // rename would leave the style without a match.
    mainWidget->setStyleSheet(sharestyle::MainFrameStyle(mainWidget->objectName()));
    dialogLayout->addWidget(mainWidget);
    auto* mainLayout = new QVBoxLayout(mainWidget);
    mainLayout->setContentsMargins(3, 3, 3, 15);
    mainLayout->setSpacing(15);

    auto* wgtTitle = new QWidget(mainWidget);
    wgtTitle->setObjectName(QStringLiteral("wgtTitle"));
    wgtTitle->setAttribute(Qt::WA_StyledBackground);
    wgtTitle->setStyleSheet(sharestyle::TitleBarStyle(wgtTitle->objectName()));
    auto* titleLayout = new QVBoxLayout(wgtTitle);
    titleLayout->setContentsMargins(0, 10, 0, 10);
    m_lblEmail = new QLabel(QCoreApplication::translate(kContext, "E-mail address"), wgtTitle);
    m_lblEmail->setObjectName(QStringLiteral("lblEmail"));
    QFont font = m_lblEmail->font();
    font.setPointSize(14);
    m_lblEmail->setFont(font);
    m_lblEmail->setAlignment(Qt::AlignCenter);
    m_lblEmail->setStyleSheet(QStringLiteral("border: none;"));
    titleLayout->addWidget(m_lblEmail);
    mainLayout->addWidget(wgtTitle);

    m_txtAddress = new QLineEdit(mainWidget);
    m_txtAddress->setObjectName(QStringLiteral("txtAddress"));
    m_txtAddress->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid lightgray; border-radius: 6px; padding: 4px; }"));
    auto* addressRow = new QHBoxLayout;
    addressRow->setContentsMargins(15, 0, 15, 0);
    addressRow->addWidget(m_txtAddress);
    mainLayout->addLayout(addressRow);

    auto* wgtBtn = new QWidget(mainWidget);
    wgtBtn->setObjectName(QStringLiteral("wgtBtn"));
    auto* buttons = new QHBoxLayout(wgtBtn);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(20);
    m_btnSend = new QPushButton(QCoreApplication::translate(kContext, "Send"), wgtBtn);
    m_btnSend->setObjectName(QStringLiteral("btnSend"));
    m_btnCancel = new QPushButton(QCoreApplication::translate(kContext, "Cancel"), wgtBtn);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(m_btnSend);
    buttons->addWidget(m_btnCancel);
    buttons->addStretch(1);
    mainLayout->addWidget(wgtBtn);
    return mainWidget;
}

// Needs the label from BuildForm. The pixel size in the style sheet overrides the 14 point font
// set there, and the minimum size enlarges the dialog where its initial 515 by 149 is smaller.
void VexaMailDialog::ApplyStyle()
{
    const SizesParams& sizes = Settings::Sizes();
    setMinimumSize(sizes.MessageBoxWidth, sizes.MessageBoxMinHeight);
    AppendStyleSheet(m_lblEmail, QStringLiteral("font-size: %1px;").arg(sizes.LargeTextPx));
}

// A directly connected receiver runs while the dialog is still open and before its result is set.
void VexaMailDialog::onSendClick()
{
    emit sendClick(m_txtAddress->text());
    accept();
}

void VexaMailDialog::onCancelClick()
{
    reject();
}
