#include "GUI/ui/orderprinting/ChooseDeliveryTypeForm.h"

#include "GUI/ui/orderprinting/OrderButtonRow.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char* const kContext = "VexaChooseDeliveryType";

const char* const kDialogStyleSheet = "QWidget#MainWidget {\n"
                                      "\tbackground-color: white;\n"
                                      "\tborder-color: rgb(22, 113, 184);\n"
                                      "\tborder-style: solid;\n"
                                      "\tborder-width: 3px;\n"
                                      "}";

const char* const kButtonsStyleSheet = "QPushButton {\n"
                                       "    background-color: rgb(22, 113, 184);\n"
                                       "\tcolor: white;\n"
                                       "\tpadding: 6px;\n"
                                       "\tborder-style: outset;\n"
                                       "}\n"
                                       "\n"
                                       " QPushButton:pressed {\n"
                                       "     background-color: rgb(26, 138, 223);\n"
                                       " }\n"
                                       "\n"
                                       " QPushButton:hover {\n"
                                       "     background-color: rgb(26, 138, 223);\n"
                                       " }";

const char* const kTitleStyle = "border-style: outset;\nbackground-color: rgb(242,242,242);\nborder-radius: 12px;";
const char* const kLabelStyle =
    "border-style: outset;\nbackground-color: rgb(242,242,242);\nborder-radius: 5px;\ncolor: rgb(90,90,90);";

QFrame* NewFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

QLabel* NewTitle(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setPointSize(20);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QLatin1String(kTitleStyle));
    return label;
}

QFrame* NewPriceRow(QWidget* parent, QVBoxLayout* into, const char* rowName, const char* labelName,
                    const char* editName, QLabel*& label, QLineEdit*& edit)
{
    QFrame* row = NewFrame(parent, rowName);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(row);
    label->setObjectName(QLatin1String(labelName));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QLatin1String(kLabelStyle));
    edit = new QLineEdit(row);
    edit->setObjectName(QLatin1String(editName));
    edit->setMaxLength(150);
    layout->addWidget(label);
    layout->addWidget(edit);
    into->addWidget(row);
    return row;
}

} // namespace

void ChooseDeliveryTypeForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QLatin1String(kContext));
    dialog->resize(696, 404);
    dialog->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    dialog->setStyleSheet(QLatin1String(kDialogStyleSheet));
    dialogLayout = new QVBoxLayout(dialog);
    dialogLayout->setSpacing(0);
    dialogLayout->setContentsMargins(0, 0, 0, 0);

    MainWidget = NewFrame(dialog, "MainWidget");
    verticalLayout = new QVBoxLayout(MainWidget);
    verticalLayout->setSpacing(10);
    verticalLayout->setContentsMargins(10, 10, 10, 10);
    frame_3 = NewFrame(MainWidget, "frame_3");
    verticalLayout_3 = new QVBoxLayout(frame_3);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    frameShimpentInfo = NewFrame(frame_3, "frameShimpentInfo");
    verticalLayout_2 = new QVBoxLayout(frameShimpentInfo);
    verticalLayout_2->setSpacing(10);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    lblTitle = NewTitle(frameShimpentInfo, "lblTitle");
    verticalLayout_2->addWidget(lblTitle);
    frRadioButtons = NewFrame(frameShimpentInfo, "frRadioButtons");
    radioLayout = new QVBoxLayout(frRadioButtons);
    radioLayout->setSpacing(10);
    radioLayout->setContentsMargins(20, 0, 20, 0);
    verticalLayout_2->addWidget(frRadioButtons);

    frTotalPrice = NewFrame(frameShimpentInfo, "frTotalPrice");
    horizontalLayout = new QHBoxLayout(frTotalPrice);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    frame = NewFrame(frTotalPrice, "frame");
    verticalLayout_4 = new QVBoxLayout(frame);
    verticalLayout_4->setSpacing(5);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);
    lblTitle_2 = NewTitle(frame, "lblTitle_2");
    verticalLayout_4->addWidget(lblTitle_2);
    fr3dPrintingPrice = NewPriceRow(frame, verticalLayout_4, "fr3dPrintingPrice", "lbl3dPrintingPrice",
                                    "txt3dPrintingPrice", lbl3dPrintingPrice, txt3dPrintingPrice);
    frDeliveryPrice = NewPriceRow(frame, verticalLayout_4, "frDeliveryPrice", "lblDeliveryPrice", "txtDeliveryPrice",
                                  lblDeliveryPrice, txtDeliveryPrice);
    frame_2 = NewFrame(frame, "frame_2");
    frame_2->setFrameShape(QFrame::HLine);
    frame_2->setLineWidth(0);
    frame_2->setStyleSheet(QStringLiteral("background-color: rgb(242,242,242);\nborder-radius: 0px;"));
    verticalLayout_4->addWidget(frame_2);
    frTotalPrice_2 = NewPriceRow(frame, verticalLayout_4, "frTotalPrice_2", "lblTotalPrice", "txtTotalPrice",
                                 lblTotalPrice, txtTotalPrice);
    horizontalLayout->addWidget(frame);
    verticalLayout_2->addWidget(frTotalPrice);
    verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_3->addWidget(frameShimpentInfo);
    verticalLayout->addWidget(frame_3);

    const orderform::ButtonRow buttons =
        orderform::NewButtonRow(MainWidget, kButtonsStyleSheet, "btnMakeOrder", 40, 30);
    frBtns = buttons.frame;
    horizontalLayout_2 = buttons.layout;
    btnMakeOrder = buttons.action;
    btnCancel = buttons.cancel;
    verticalLayout->addWidget(frBtns);

    dialogLayout->addWidget(MainWidget);
    retranslateUi(dialog);
}

void ChooseDeliveryTypeForm::retranslateUi(QDialog* dialog)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate(kContext, text); };
    dialog->setWindowTitle(tr("Order Printing"));
    lblTitle->setText(tr("#Delivery Types"));
    lblTitle_2->setText(tr("#Your Price"));
    lbl3dPrintingPrice->setText(tr("#3D Printing"));
    lblDeliveryPrice->setText(tr("#Delivery"));
    lblTotalPrice->setText(tr("#Total"));
    btnMakeOrder->setText(tr("Make Order"));
    btnCancel->setText(tr("Cancel"));
}
