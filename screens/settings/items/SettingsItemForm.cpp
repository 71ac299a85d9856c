#include "screens/settings/items/SettingsItemForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

void SettingsItemForm::setupUi(QWidget* row)
{
    if (row->objectName().isEmpty())
        row->setObjectName(QStringLiteral("VexaSettingsItem"));
    row->resize(580, 66);
    row->setWindowTitle(QStringLiteral("Frame"));
    horizontalLayout = new QHBoxLayout(row);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    frMain = new QFrame(row);
    frMain->setObjectName(QStringLiteral("frMain"));
    frMain->setFrameShape(QFrame::NoFrame);
    frMain->setFrameShadow(QFrame::Raised);
    frMain->setMouseTracking(true);
    horizontalLayout_2 = new QHBoxLayout(frMain);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(15);
    horizontalLayout_2->setContentsMargins(30, 15, 30, 15);
    lblIcon = new QLabel(frMain);
    lblIcon->setObjectName(QStringLiteral("lblIcon"));
    lblIcon->setAlignment(Qt::AlignCenter);
    horizontalLayout_2->addWidget(lblIcon);
    frameItemTitle = new QFrame(frMain);
    frameItemTitle->setObjectName(QStringLiteral("frameItemTitle"));
    verticalLayout = new QVBoxLayout(frameItemTitle);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(10);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    lblTitle = new QLabel(frameItemTitle);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    verticalLayout->addWidget(lblTitle);
    lblDescription = new QLabel(frameItemTitle);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    verticalLayout->addWidget(lblDescription);
    horizontalLayout_2->addWidget(frameItemTitle);
    horizontalLayout_2->addItem(new QSpacerItem(192, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnAction = new QPushButton(frMain);
    btnAction->setObjectName(QStringLiteral("btnAction"));
    btnAction->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    btnAction->setAutoDefault(false);
    horizontalLayout_2->addWidget(btnAction);
    horizontalLayout_2->setStretch(0, 10);
    horizontalLayout_2->setStretch(1, 60);
    horizontalLayout_2->setStretch(2, 10);
    horizontalLayout_2->setStretch(3, 20);
    horizontalLayout->addWidget(frMain);
}
