#include "GUI/ui/orderprinting/OrderPrintingForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const char* const kContext = "VexaOrderPrinting";

const char* const kMainStyleSheet =
    "QWidget#mainWidget{\n"
    "background-color: white;\n"
    "}\n"
    "QPushButton{\n"
    "background-color: rgb(22, 113, 184);\n"
    "color: white;\n"
    "padding: 6px;\n"
    "border-style: outset;\n"
    "}\n"
    "QPushButton:pressed, QPushButton:hover{\n"
    "background-color: rgb(26, 138, 223);\n"
    "}\n"
    "QPushButton:disabled{\n"
    "background-color: rgb(182, 182, 182);\n"
    "}";

QFrame* NewFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QLabel* NewBoldLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QSpacerItem* NewSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

void OrderPrintingForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QLatin1String(kContext));
    dialog->resize(873, 614);

    verticalLayout_2 = new QVBoxLayout(dialog);
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    mainWidget = new QWidget(dialog);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setStyleSheet(QString::fromLatin1(kMainStyleSheet));
    verticalLayout = new QVBoxLayout(mainWidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 5);

    frame = NewFrame(mainWidget, "frame");
    frame->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding));
    verticalLayout_3 = new QVBoxLayout(frame);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setContentsMargins(5, 5, 5, 5);

    outputFrame = NewFrame(frame, "outputFrame");
    outputFrame->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
    verticalLayout_3->addWidget(outputFrame);

    frameInfo = NewFrame(frame, "frameInfo");
    horizontalLayout = new QHBoxLayout(frameInfo);
    horizontalLayout->setSpacing(20);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 50, 0);

    frameScale = NewFrame(frameInfo, "frameScale");
    horizontalLayout_3 = new QHBoxLayout(frameScale);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    labelScale = NewBoldLabel(frameScale, "labelScale");
    horizontalLayout_3->addWidget(labelScale);
    scaleSlider = new QSlider(frameScale);
    scaleSlider->setObjectName(QStringLiteral("scaleSlider"));
    scaleSlider->setMinimumSize(QSize(500, 30));
    scaleSlider->setMaximum(3);
    scaleSlider->setPageStep(0);
    scaleSlider->setOrientation(Qt::Horizontal);
    horizontalLayout_3->addWidget(scaleSlider);
    horizontalLayout->addWidget(frameScale);
    horizontalLayout->addItem(NewSpacer());

    framePrice = NewFrame(frameInfo, "framePrice");
    horizontalLayout_4 = new QHBoxLayout(framePrice);
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    labelPrice = NewBoldLabel(framePrice, "labelPrice");
    horizontalLayout_4->addWidget(labelPrice);
    price = new QLabel(framePrice);
    price->setObjectName(QStringLiteral("price"));
    horizontalLayout_4->addWidget(price);
    horizontalLayout->addWidget(framePrice);
    verticalLayout_3->addWidget(frameInfo);
    verticalLayout->addWidget(frame);

    frame_3 = NewFrame(mainWidget, "frame_3");
    horizontalLayout_2 = new QHBoxLayout(frame_3);
    horizontalLayout_2->setSpacing(50);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(0, 0, 50, 0);
    horizontalLayout_2->addItem(NewSpacer());
    btnMakeOrder = new QPushButton(frame_3);
    btnMakeOrder->setObjectName(QStringLiteral("btnMakeOrder"));
    horizontalLayout_2->addWidget(btnMakeOrder);
    horizontalLayout_2->setStretch(0, 80);
    horizontalLayout_2->setStretch(1, 20);
    verticalLayout->addWidget(frame_3);
    verticalLayout_2->addWidget(mainWidget);

    retranslateUi(dialog);
}

void OrderPrintingForm::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate(kContext, "Dialog"));
    labelScale->setText(QCoreApplication::translate(kContext, "Scale"));
    labelPrice->setText(QCoreApplication::translate(kContext, "Price:"));
    btnMakeOrder->setText(QCoreApplication::translate(kContext, "Make Order"));
}
