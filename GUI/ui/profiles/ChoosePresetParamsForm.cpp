#include "GUI/ui/profiles/ChoosePresetParamsForm.h"

#include "GUI/ui/profiles/ProfileForms.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

void ChoosePresetParamsForm::setupUi(QWidget* dialog)
{
    InitProfileFormResources();
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ChoosePresetParams"));
    dialog->resize(648, 310);
    dialog->setStyleSheet(QString());

    verticalLayout_3 = new QVBoxLayout(dialog);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);

    frMain = new QFrame(dialog);
    frMain->setObjectName(QStringLiteral("frMain"));
    QSizePolicy preferred(QSizePolicy::Preferred, QSizePolicy::Preferred);
    preferred.setHorizontalStretch(0);
    preferred.setVerticalStretch(0);
    frMain->setSizePolicy(preferred);
    MakeFlatFrame(frMain);
    verticalLayout_4 = new QVBoxLayout(frMain);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);

    frHeader = new QFrame(frMain);
    frHeader->setObjectName(QStringLiteral("frHeader"));
    MakeFlatFrame(frHeader);
    verticalLayout_2 = new QVBoxLayout(frHeader);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(15);
    verticalLayout_2->setContentsMargins(30, 30, 0, 0);
    lblTitle = new QLabel(frHeader);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    verticalLayout_2->addWidget(lblTitle);
    lblDescription = new QLabel(frHeader);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    verticalLayout_2->addWidget(lblDescription);
    verticalLayout_4->addWidget(frHeader);

    frParams = new QFrame(frMain);
    frParams->setObjectName(QStringLiteral("frParams"));
    QSizePolicy minimum(QSizePolicy::Minimum, QSizePolicy::Minimum);
    minimum.setHorizontalStretch(0);
    minimum.setVerticalStretch(0);
    frParams->setSizePolicy(minimum);
    MakeFlatFrame(frParams);
    verticalLayout = new QVBoxLayout(frParams);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(20);
    // The right margin is left at the style's default.
    const QMargins margins = verticalLayout->contentsMargins();
    verticalLayout->setContentsMargins(30, 30, margins.right(), 30);
    chbCropParams = new QCheckBox(frParams);
    chbCropParams->setObjectName(QStringLiteral("chbCropParams"));
    verticalLayout->addWidget(chbCropParams);
    chbColorParams = new QCheckBox(frParams);
    chbColorParams->setObjectName(QStringLiteral("chbColorParams"));
    verticalLayout->addWidget(chbColorParams);
    chbPaintbrush = new QCheckBox(frParams);
    chbPaintbrush->setObjectName(QStringLiteral("chbPaintbrush"));
    verticalLayout->addWidget(chbPaintbrush);
    verticalLayout_4->addWidget(frParams);

    frButtons = new QFrame(frMain);
    frButtons->setObjectName(QStringLiteral("frButtons"));
    MakeFlatFrame(frButtons);
    horizontalLayout = new QHBoxLayout(frButtons);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(25);
    horizontalLayout->setContentsMargins(30, 25, 30, 25);
    horizontalSpacer = new QSpacerItem(320, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    btnApply = new QPushButton(frButtons);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    horizontalLayout->addWidget(btnApply);
    btnCancel = new QPushButton(frButtons);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    horizontalLayout->addWidget(btnCancel);
    horizontalLayout->setStretch(0, 60);
    horizontalLayout->setStretch(1, 20);
    horizontalLayout->setStretch(2, 20);
    verticalLayout_4->addWidget(frButtons);

    verticalLayout_4->setStretch(0, 25);
    verticalLayout_4->setStretch(1, 50);
    verticalLayout_4->setStretch(2, 25);
    verticalLayout_3->addWidget(frMain);

    retranslateUi(dialog);
    btnApply->setDefault(true);
    QMetaObject::connectSlotsByName(dialog);
}

void ChoosePresetParamsForm::retranslateUi(QWidget* dialog)
{
    const char* context = "ChoosePresetParams";
    dialog->setWindowTitle(QCoreApplication::translate(context, "Choose preset params"));
    lblTitle->setText(QCoreApplication::translate(context, "Choose preset params"));
    lblDescription->setText(QCoreApplication::translate(context, "#PresetParamsDescription"));
    chbCropParams->setText(QCoreApplication::translate(context, "Crop and rotation"));
    chbColorParams->setText(QCoreApplication::translate(context, "Color filters"));
    chbPaintbrush->setText(QCoreApplication::translate(context, "Paintbrush"));
    btnApply->setText(QCoreApplication::translate(context, "Save"));
    btnCancel->setText(QCoreApplication::translate(context, "Cancel"));
}
