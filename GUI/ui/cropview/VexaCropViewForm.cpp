#include "GUI/ui/cropview/VexaCropViewForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const char* const kContext = "VexaCropView";

QFrame* MakeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
    return frame;
}

QSpinBox* MakeAspectBox(QWidget* parent, const char* name, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(2, 16);
    box->setSingleStep(1);
    box->setValue(value);
    box->setFixedSize(45, 30);
    box->setEnabled(false);
    return box;
}

} // namespace

void VexaCropViewForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VexaCropView"));
    dialog->resize(787, 474);
    dialog->setModal(true);
    verticalLayout_3 = new QVBoxLayout(dialog);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);

    mainWidget = new QWidget(dialog);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setStyleSheet(QStringLiteral(
        "QWidget#mainWidget{background-color: white;}\n"
        "QPushButton{background-color: black; color: white; padding: 6px; border-style: outset;}\n"
        "QPushButton:pressed, QPushButton:hover, QPushButton:disabled{background-color: rgb(68, 68, 68);}"));
    verticalLayout_2 = new QVBoxLayout(mainWidget);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(6);
    verticalLayout_2->setContentsMargins(10, 10, 10, 10);

    frMain = MakeFrame(mainWidget, "frMain");
    verticalLayout = new QVBoxLayout(frMain);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    frRenderWidget = MakeFrame(frMain, "frRenderWidget");
    verticalLayout->addWidget(frRenderWidget);

    frSpinBoxes = MakeFrame(frMain, "frSpinBoxes");
    verticalLayout_frSpinBoxes = new QVBoxLayout(frSpinBoxes);
    verticalLayout_frSpinBoxes->setObjectName(QStringLiteral("verticalLayout_frSpinBoxes"));
    verticalLayout_frSpinBoxes->setSpacing(0);
    verticalLayout_frSpinBoxes->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_frSpinBoxes = new QHBoxLayout();
    horizontalLayout_frSpinBoxes->setObjectName(QStringLiteral("horizontalLayout_frSpinBoxes"));
    horizontalLayout_frSpinBoxes->setSpacing(0);
    horizontalLayout_frSpinBoxes->setContentsMargins(10, 11, 0, 0);

    chbAspectRatio = new QCheckBox(frSpinBoxes);
    chbAspectRatio->setObjectName(QStringLiteral("chbAspectRatio"));
    chbAspectRatio->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    horizontalLayout_frSpinBoxes->addWidget(chbAspectRatio);
    spacerAfterCheckBox = new QSpacerItem(9, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    horizontalLayout_frSpinBoxes->addItem(spacerAfterCheckBox);
    spinAspectWidth = MakeAspectBox(frSpinBoxes, "spinAspectWidth", 3);
    horizontalLayout_frSpinBoxes->addWidget(spinAspectWidth);
    horizontalLayout_frSpinBoxes->addItem(new QSpacerItem(5, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    lblX = new QLabel(frSpinBoxes);
    lblX->setObjectName(QStringLiteral("lblX"));
    horizontalLayout_frSpinBoxes->addWidget(lblX);
    horizontalLayout_frSpinBoxes->addItem(new QSpacerItem(5, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    spinAspectHeight = MakeAspectBox(frSpinBoxes, "spinAspectHeight", 2);
    horizontalLayout_frSpinBoxes->addWidget(spinAspectHeight);
    horizontalLayout_frSpinBoxes->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_frSpinBoxes->addLayout(horizontalLayout_frSpinBoxes);
    verticalLayout_frSpinBoxes->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout->addWidget(frSpinBoxes);

    verticalLayout_2->addWidget(frMain);
    verticalLayout_3->addWidget(mainWidget);
    retranslateUi(dialog);
}

void VexaCropViewForm::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate(kContext, "VexaCropView"));
    chbAspectRatio->setText(QCoreApplication::translate(kContext, "Aspect ratio for cropping"));
    lblX->setText(QCoreApplication::translate(kContext, "x"));
}
