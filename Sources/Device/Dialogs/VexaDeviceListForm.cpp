#include "Sources/Device/Dialogs/VexaDeviceListForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char* const kContext = "VexaDeviceList";

// One part: a frame with a centred label above a list.
void AddPart(QFrame* parent, QVBoxLayout* into, const char* frameName, const char* layoutName,
             const char* labelName, const char* listName, QFrame*& frame, QVBoxLayout*& layout, QLabel*& label,
             QListWidget*& list)
{
    frame = new QFrame(parent);
    frame->setObjectName(QString::fromUtf8(frameName));
    layout = new QVBoxLayout(frame);
    layout->setSpacing(10);
    layout->setObjectName(QString::fromUtf8(layoutName));
    layout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(frame);
    label->setObjectName(QString::fromUtf8(labelName));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(label->sizePolicy().hasHeightForWidth());
    label->setSizePolicy(policy);
    label->setStyleSheet(QString::fromUtf8(VexaDeviceListForm::kLabelStyleSheet));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    list = new QListWidget(frame);
    list->setObjectName(QString::fromUtf8(listName));
    layout->addWidget(list);
    into->addWidget(frame);
}

} // namespace

const char* const VexaDeviceListForm::kMainStyleSheet =
    "QFrame#frMain {\n\tborder-color: rgb(22, 113, 184);\n\tborder-style: solid;\n\tborder-width: 3px;\n"
    "\tbackground-color: white;\n}\n\nQPushButton {\n    background-color: rgb(22, 113, 184);\n\tcolor: white;\n"
    "\tpadding: 6px;\n\tborder-style: outset;\n}\n\n QPushButton:pressed {\n     background-color: rgb(26, 138, 223);\n"
    " }\n\n QPushButton:hover {\n     background-color: rgb(26, 138, 223);\n }";

const char* const VexaDeviceListForm::kLabelStyleSheet =
    "border-style: outset;\nbackground-color: rgb(242,242,242);\nborder-radius: 5px;\ncolor: rgb(90,90,90);";

void VexaDeviceListForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VexaDeviceList"));
    dialog->resize(420, 383);
    verticalLayout_2 = new QVBoxLayout(dialog);
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    frMain = new QFrame(dialog);
    frMain->setObjectName(QStringLiteral("frMain"));
    frMain->setStyleSheet(QString::fromUtf8(kMainStyleSheet));
    frMain->setFrameShape(QFrame::StyledPanel);
    frMain->setFrameShadow(QFrame::Raised);
    verticalLayout = new QVBoxLayout(frMain);
    verticalLayout->setSpacing(10);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(10, 10, 10, 10);
    AddPart(frMain, verticalLayout, "chooseColorCameraFrame", "colorCameraLayout", "lblColorCamera",
            "colorCamerasList", chooseColorCameraFrame, colorCameraLayout, lblColorCamera, colorCamerasList);
    AddPart(frMain, verticalLayout, "chooseDepthCameraFrame", "depthCameraLayout", "lbldepthCamera",
            "depthCamerasList", chooseDepthCameraFrame, depthCameraLayout, lbldepthCamera, depthCamerasList);
    frBtns = new QFrame(frMain);
    frBtns->setObjectName(QStringLiteral("frBtns"));
    horizontalLayout = new QHBoxLayout(frBtns);
    horizontalLayout->setSpacing(10);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    btnOk = new QPushButton(frBtns);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    QSizePolicy buttonPolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    buttonPolicy.setHeightForWidth(btnOk->sizePolicy().hasHeightForWidth());
    btnOk->setSizePolicy(buttonPolicy);
    horizontalLayout->addWidget(btnOk);
    horizontalLayout->setStretch(0, 75);
    horizontalLayout->setStretch(1, 25);
    verticalLayout->addWidget(frBtns);
    verticalLayout_2->addWidget(frMain);
    retranslateUi(dialog);
}

void VexaDeviceListForm::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate(kContext, "Connected Devices"));
    lblColorCamera->setText(QCoreApplication::translate(kContext, "Choose color camera:"));
    lbldepthCamera->setText(QCoreApplication::translate(kContext, "Choose depth camera:"));
    btnOk->setText(QCoreApplication::translate(kContext, "Ok"));
}
