/*
 * Builds the widgets of the device connection dialog and sets their texts. setupUi creates the
 * frames, layouts and controls and ends with retranslateUi, which can be called again alone when
 * the language changes. No signals are connected here, so the buttons and check boxes get their
 * behaviour from the user of the form.
 */
#include "Sources/Device/Dialogs/ConnectDevicesForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
// The context under which translations are looked up. If it does not match the translation files,
// the source texts appear as they stand, including keys such as "#Canon".
const char* const kContext = "ConnectDevices";
}

// Needs a non-null dialog that has no layout yet, since Qt refuses a second top-level layout. The
// widgets belong to their parent frames and so, in the end, to the dialog; the members only point
// to them.
void ConnectDevicesForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ConnectDevices"));
    dialog->resize(582, 191);
    verticalLayout_8 = new QVBoxLayout(dialog);
    verticalLayout_8->setSpacing(6);
    verticalLayout_8->setObjectName(QStringLiteral("verticalLayout_8"));
    // The two outer layouts have no margins, so the frames reach the dialog's edges; the padding
    // comes from the layouts inside frView and frButtons.
    verticalLayout_8->setContentsMargins(0, 0, 0, 0);
    frMain = new QFrame(dialog);
    frMain->setObjectName(QStringLiteral("frMain"));
    verticalLayout_7 = new QVBoxLayout(frMain);
    verticalLayout_7->setSpacing(0);
    verticalLayout_7->setObjectName(QStringLiteral("verticalLayout_7"));
    verticalLayout_7->setContentsMargins(0, 0, 0, 0);

    frView = new QFrame(frMain);
    frView->setObjectName(QStringLiteral("frView"));
    verticalLayout_6 = new QVBoxLayout(frView);
    verticalLayout_6->setSpacing(20);
    verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
    verticalLayout_6->setContentsMargins(30, 20, 30, 30);
    lblConnectDevices = new QLabel(frView);
    lblConnectDevices->setObjectName(QStringLiteral("lblConnectDevices"));
    QFont font;
    font.setWeight(50);
    lblConnectDevices->setFont(font);
    verticalLayout_6->addWidget(lblConnectDevices);
    // Created without a parent; addLayout below hands it to verticalLayout_6.
    horizontalLayout_4 = new QHBoxLayout();
    horizontalLayout_4->setSpacing(20);
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    chbCanonLiveView = new QCheckBox(frView);
    chbCanonLiveView->setObjectName(QStringLiteral("chbCanonLiveView"));
    horizontalLayout_4->addWidget(chbCanonLiveView);
    chbPhotomechanics = new QCheckBox(frView);
    chbPhotomechanics->setObjectName(QStringLiteral("chbPhotomechanics"));
    horizontalLayout_4->addWidget(chbPhotomechanics);
    // The expanding spacer takes the spare width after the check boxes and keeps them to the left;
    // in the button row it comes first and pushes the buttons to the right.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_4->addItem(horizontalSpacer);
    verticalLayout_6->addLayout(horizontalLayout_4);
    verticalLayout_7->addWidget(frView);

    frButtons = new QFrame(frMain);
    frButtons->setObjectName(QStringLiteral("frButtons"));
    frButtons->setStyleSheet(QString());
    horizontalLayout_3 = new QHBoxLayout(frButtons);
    horizontalLayout_3->setSpacing(20);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setContentsMargins(30, 20, 30, 20);
    horizontalSpacer_2 = new QSpacerItem(250, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_3->addItem(horizontalSpacer_2);
    btnOk = new QPushButton(frButtons);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    horizontalLayout_3->addWidget(btnOk);
    btnCancel = new QPushButton(frButtons);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    horizontalLayout_3->addWidget(btnCancel);
    verticalLayout_7->addWidget(frButtons);
    verticalLayout_8->addWidget(frMain);
    // Must come last, as it uses the label, check boxes and buttons created above.
    retranslateUi(dialog);
}

void ConnectDevicesForm::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate(kContext, "Connect devices"));
    lblConnectDevices->setText(QCoreApplication::translate(kContext, "Connect devices"));
    chbCanonLiveView->setText(QCoreApplication::translate(kContext, "#Canon"));
    chbPhotomechanics->setText(QCoreApplication::translate(kContext, "#Photomechanics"));
    btnOk->setText(QCoreApplication::translate(kContext, "Ok"));
    btnCancel->setText(QCoreApplication::translate(kContext, "Cancel"));
}
