#include "GUI/ui/profiles/ProfilesManagementForm.h"

#include "GUI/ui/profiles/ProfileForms.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

void ProfilesManagementForm::setupUi(QWidget* dialog)
{
    InitProfileFormResources();
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VexaProfilesManagement"));
    dialog->resize(582, 680);
    dialog->setStyleSheet(QString());

    verticalLayout_3 = new QVBoxLayout(dialog);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);

    frMain = new QFrame(dialog);
    frMain->setObjectName(QStringLiteral("frMain"));
    MakeFlatFrame(frMain);
    verticalLayout_4 = new QVBoxLayout(frMain);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);

    frLabel = new QFrame(frMain);
    frLabel->setObjectName(QStringLiteral("frLabel"));
    MakeFlatFrame(frLabel);
    verticalLayout_2 = new QVBoxLayout(frLabel);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(20);
    verticalLayout_2->setContentsMargins(30, 40, 30, 20);
    lblimage = new QLabel(frLabel);
    lblimage->setObjectName(QStringLiteral("lblimage"));
    lblimage->setPixmap(QPixmap(QStringLiteral(":/Revidovuz/icons/grey/windowIcons/presets.svg")));
    lblimage->setAlignment(Qt::AlignCenter);
    verticalLayout_2->addWidget(lblimage, 0, Qt::AlignHCenter);
    lblTitle = new QLabel(frLabel);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    verticalLayout_2->addWidget(lblTitle);
    lblDescription = new QLabel(frLabel);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setAlignment(Qt::AlignCenter);
    verticalLayout_2->addWidget(lblDescription);
    verticalLayout_4->addWidget(frLabel);

    scrollArea = new QScrollArea(frMain);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setLineWidth(0);
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(QRect(0, 0, 582, 400));
    verticalLayout = new QVBoxLayout(scrollAreaWidgetContents);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    vlItems = new QVBoxLayout();
    vlItems->setObjectName(QStringLiteral("vlItems"));
    vlItems->setSpacing(0);
    verticalLayout->addLayout(vlItems);
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout_4->addWidget(scrollArea);

    frButtons = new QFrame(frMain);
    frButtons->setObjectName(QStringLiteral("frButtons"));
    frButtons->setMinimumSize(QSize(0, 85));
    MakeFlatFrame(frButtons);
    horizontalLayout = new QHBoxLayout(frButtons);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(20);
    horizontalLayout->setContentsMargins(30, 25, 30, 25);
    lblBtnIcon = new QLabel(frButtons);
    lblBtnIcon->setObjectName(QStringLiteral("lblBtnIcon"));
    lblBtnIcon->setPixmap(QPixmap(QStringLiteral(":/Revidovuz/icons/grey/common/info.svg")));
    horizontalLayout->addWidget(lblBtnIcon);
    lblBtnDescription = new QLabel(frButtons);
    lblBtnDescription->setObjectName(QStringLiteral("lblBtnDescription"));
    lblBtnDescription->setWordWrap(true);
    horizontalLayout->addWidget(lblBtnDescription);
    btnDelete = new QPushButton(frButtons);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    horizontalLayout->addWidget(btnDelete);
    btnCancel = new QPushButton(frButtons);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    horizontalLayout->addWidget(btnCancel);
    horizontalLayout->setStretch(2, 20);
    horizontalLayout->setStretch(3, 20);
    verticalLayout_4->addWidget(frButtons);

    verticalLayout_4->setStretch(0, 195);
    verticalLayout_4->setStretch(1, 400);
    verticalLayout_4->setStretch(2, 85);
    verticalLayout_3->addWidget(frMain);

    retranslateUi(dialog);
    btnCancel->setDefault(true);
    QMetaObject::connectSlotsByName(dialog);
}

void ProfilesManagementForm::retranslateUi(QWidget* dialog)
{
    const char* context = "VexaProfilesManagement";
    dialog->setWindowTitle(QCoreApplication::translate(context, "Preset manager"));
    lblimage->setText(QString());
    lblTitle->setText(QCoreApplication::translate(context, "Preset Manager"));
    lblDescription->setText(QString());
    lblBtnIcon->setText(QString());
    lblBtnDescription->setText(QCoreApplication::translate(context, "#PresetManagerDescription"));
    btnDelete->setText(QCoreApplication::translate(context, "Delete"));
    btnCancel->setText(QCoreApplication::translate(context, "Cancel"));
}
