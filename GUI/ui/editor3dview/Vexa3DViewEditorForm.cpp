#include "GUI/ui/editor3dview/Vexa3DViewEditorForm.h"

#include "widgets/controls/VexaSlider.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const kContext = "Vexa3DViewEditor";

template <class Widget>
Widget* Make(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QFrame* MakeFrame(QWidget* parent, const char* name)
{
    auto* frame = Make<QFrame>(parent, name);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
    return frame;
}

QVBoxLayout* Column(QWidget* owner, const char* name, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

VexaSlider* MakeSlider(QWidget* parent, const char* name, int minimum, int maximum, int value)
{
    auto* slider = Make<VexaSlider>(parent, name);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(minimum, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(0);
    slider->setTracking(true);
    slider->setValue(value);
    return slider;
}

// A frame holding a label over its slider.
QFrame* SliderRow(QWidget* parent, const char* frameName, const char* labelName, QLabel*& label,
                  const char* sliderName, VexaSlider*& slider, int minimum, int maximum, int value)
{
    QFrame* frame = MakeFrame(parent, frameName);
    QVBoxLayout* layout = Column(frame, (QByteArray(frameName) + "_layout").constData(), 4);
    label = Make<QLabel>(frame, labelName);
    layout->addWidget(label);
    slider = MakeSlider(frame, sliderName, minimum, maximum, value);
    layout->addWidget(slider);
    return frame;
}

QToolButton* ResetButton(QWidget* parent, const char* name)
{
    auto* button = Make<QToolButton>(parent, name);
    button->setAutoRaise(true);
    button->setIcon(QIcon(QStringLiteral(":/Revidovuz/icons/grey/common/reset.svg")));
    return button;
}

QPushButton* PickButton(QWidget* parent, const char* name)
{
    auto* button = Make<QPushButton>(parent, name);
    button->setStyleSheet(QStringLiteral("padding-left: 5px; padding-right: 5px;"));
    return button;
}

} // namespace

void Vexa3DViewEditorForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("Vexa3DViewEditor"));
    dialog->resize(1375, 881);
    dialog->setModal(true);
    verticalLayout_3 = Column(dialog, "verticalLayout_3", 6);
    mainWidget = Make<QWidget>(dialog, "mainWidget");
    mainWidget->setStyleSheet(QString());
    verticalLayout_2 = Column(mainWidget, "verticalLayout_2", 6);
    verticalLayout_2->setContentsMargins(15, 15, 15, 15);
    frMain = MakeFrame(mainWidget, "frMain");
    horizontalLayout_8 = new QHBoxLayout(frMain);
    horizontalLayout_8->setObjectName(QStringLiteral("horizontalLayout_8"));
    horizontalLayout_8->setSpacing(10);
    horizontalLayout_8->setContentsMargins(-1, 0, 0, 0);

    wgtLeftPart = Make<QWidget>(frMain, "wgtLeftPart");
    verticalLayout_8 = Column(wgtLeftPart, "verticalLayout_8", 10);
    frRenderWgt = MakeFrame(wgtLeftPart, "frRenderWgt");
    verticalLayout_8->addWidget(frRenderWgt, 80);

    wgtRightPart = Make<QWidget>(frMain, "wgtRightPart");
    verticalLayout_7 = Column(wgtRightPart, "verticalLayout_7", 20);

    frWhiteBalance = MakeFrame(wgtRightPart, "frWhiteBalance");
    QVBoxLayout* balance = Column(frWhiteBalance, "verticalLayout_9", 10);
    lblWhiteBalance = Make<QLabel>(frWhiteBalance, "lblWhiteBalance");
    balance->addWidget(lblWhiteBalance);
    balance->addWidget(SliderRow(frWhiteBalance, "frTemperature", "lblTemperature", lblTemperature,
                                 "sliderTemperature", sliderTemperature, -100, 100, 0));
    balance->addWidget(SliderRow(frWhiteBalance, "frTint", "lblTint", lblTint, "sliderTint", sliderTint, -100, 100, 0));
    frTint = qobject_cast<QFrame*>(sliderTint->parentWidget());
    frTemperature = qobject_cast<QFrame*>(sliderTemperature->parentWidget());
    verticalLayout_7->addWidget(frWhiteBalance);

    frBack = MakeFrame(wgtRightPart, "frBack");
    frBack->setStyleSheet(QStringLiteral(
        "QToolButton{border: none;}\n"
        "QPushButton:disabled, QToolButton:disabled{color: rgb(122, 169, 198);}\n"
        "QPushButton:pressed, QPushButton:hover, QToolButton:pressed, QToolButton:hover{color: rgb(255, 106, 106);}\n"
        "QPushButton:checked, QToolButton:checked{color: rgb(167, 176, 255);}"));
    QVBoxLayout* back = Column(frBack, "verticalLayout_12", 15);
    lblBackground = Make<QLabel>(frBack, "lblBackground");
    back->addWidget(lblBackground);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    btnWhitePoint = PickButton(frBack, "btnWhitePoint");
    btnResetWhite = ResetButton(frBack, "btnResetWhite");
    btnBlackPoint = PickButton(frBack, "btnBlackPoint");
    btnResetBlack = ResetButton(frBack, "btnResetBlack");
    btnBackground = PickButton(frBack, "btnBackground");
    btnResetBackground = ResetButton(frBack, "btnResetBackground");
    for (QWidget* widget : std::initializer_list<QWidget*>{btnWhitePoint, btnResetWhite, btnBlackPoint, btnResetBlack,
                                                           btnBackground, btnResetBackground})
        horizontalLayout->addWidget(widget);
    back->addLayout(horizontalLayout);
    verticalLayout_7->addWidget(frBack);

    frColor = MakeFrame(wgtRightPart, "frColor");
    QVBoxLayout* color = Column(frColor, "verticalLayout", 10);
    lblColor = Make<QLabel>(frColor, "lblColor");
    color->addWidget(lblColor);
    color->addWidget(SliderRow(frColor, "frBrightness", "lblBrightness", lblBrightness, "sliderBrightness",
                               sliderBrightness, -100, 100, 0));
    sliderBrightness->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    color->addWidget(SliderRow(frColor, "frContrast", "lblContrast", lblContrast, "sliderContrast", sliderContrast,
                               -100, 100, 0));
    color->addWidget(SliderRow(frColor, "frSaturation", "lblSaturation", lblSaturation, "sliderSaturation",
                               sliderSaturation, -100, 100, 0));
    color->addWidget(SliderRow(frColor, "frSharpness", "lblSharpness", lblSharpness, "sliderSharpness",
                               sliderSharpness, 0, 100, 0));
    color->addWidget(SliderRow(frColor, "frVibrance", "lblVibrance", lblVibrance, "sliderVibrance", sliderVibrance,
                               -100, 100, 0));
    verticalLayout_7->addWidget(frColor);

    frPaintbrush = MakeFrame(wgtRightPart, "frPaintbrush");
    QVBoxLayout* paint = Column(frPaintbrush, "verticalLayout_6", 15);
    lblPaintbrush = Make<QLabel>(frPaintbrush, "lblPaintbrush");
    paint->addWidget(lblPaintbrush, 10);
    auto* row4 = new QHBoxLayout();
    row4->setObjectName(QStringLiteral("horizontalLayout_4"));
    row4->setSpacing(15);
    btnPaintDone = Make<QPushButton>(frPaintbrush, "btnPaintDone");
    btnEraser = Make<QPushButton>(frPaintbrush, "btnEraser");
    row4->addWidget(btnPaintDone, 50);
    row4->addWidget(btnEraser, 50);
    paint->addLayout(row4, 30);
    auto* row5 = new QHBoxLayout();
    row5->setObjectName(QStringLiteral("horizontalLayout_5"));
    row5->setSpacing(15);
    btnWhiteBrush = Make<QPushButton>(frPaintbrush, "btnWhiteBrush");
    btnBlackBrush = Make<QPushButton>(frPaintbrush, "btnBlackBrush");
    row5->addWidget(btnWhiteBrush, 50);
    row5->addWidget(btnBlackBrush, 50);
    paint->addLayout(row5, 30);
    auto* row7 = new QHBoxLayout();
    row7->setObjectName(QStringLiteral("horizontalLayout_7"));
    row7->setSpacing(15);
    row7->addWidget(SliderRow(frPaintbrush, "frBrushRadius", "lblBrushRadius", lblBrushRadius, "sliderBrushRadius",
                              sliderBrushRadius, 1, 1000, 10),
                    50);
    frBrushRadius = qobject_cast<QFrame*>(sliderBrushRadius->parentWidget());
    btnEraseAll = Make<QPushButton>(frPaintbrush, "btnEraseAll");
    row7->addWidget(btnEraseAll, 50);
    paint->addLayout(row7, 30);
    verticalLayout_7->addWidget(frPaintbrush);

    frAdjustments = MakeFrame(wgtRightPart, "frAdjustments");
    QVBoxLayout* adjustments = Column(frAdjustments, "verticalLayout_4", 10);
    lblAdjustments = Make<QLabel>(frAdjustments, "lblAdjustments");
    adjustments->addWidget(lblAdjustments);
    frCurves = MakeFrame(frAdjustments, "frCurves");
    verticalLayout_5 = Column(frCurves, "verticalLayout_5", 7);
    adjustments->addWidget(frCurves, 100);
    verticalLayout_7->addWidget(frAdjustments);
    verticalLayout_7->addItem(new QSpacerItem(20, 96, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_7->setStretch(5, 90);

    horizontalLayout_8->addWidget(wgtLeftPart, 65);
    horizontalLayout_8->addWidget(wgtRightPart, 35);
    verticalLayout_2->addWidget(frMain);
    verticalLayout_3->addWidget(mainWidget);
    retranslateUi(dialog);
}

void Vexa3DViewEditorForm::retranslateUi(QDialog* dialog)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate(kContext, text); };
    dialog->setWindowTitle(tr("Vexa3DViewEditor"));
    lblWhiteBalance->setText(tr("White Balance"));
    lblTemperature->setText(tr("Temperature"));
    lblTint->setText(tr("Tint"));
    lblBackground->setText(tr("Background"));
    btnWhitePoint->setText(tr("Set white point"));
    btnBlackPoint->setText(tr("Set black point"));
    btnBackground->setText(tr("Background color"));
    for (QToolButton* button : {btnResetWhite, btnResetBlack, btnResetBackground})
        button->setText(tr("Restore"));
    lblColor->setText(tr("Colors"));
    lblBrightness->setText(tr("Brightness"));
    lblContrast->setText(tr("Contrast"));
    lblSaturation->setText(tr("Saturation"));
    lblSharpness->setText(tr("Sharpness"));
    lblVibrance->setText(tr("Vibrance"));
    lblPaintbrush->setText(tr("Paintbrush"));
    btnPaintDone->setText(tr("Paint"));
    btnEraser->setText(tr("Eraser"));
    btnWhiteBrush->setText(tr("White paintbrush"));
    btnBlackBrush->setText(tr("Black paintbrush"));
    lblBrushRadius->setText(tr("Brush radius"));
    btnEraseAll->setText(tr("Erase all"));
    lblAdjustments->setText(tr("Adjustments"));
}
