#include "widgets/tone/LevelsForm.h"

#include "widgets/controls/ComboBox.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vexawidgets {
namespace {

QFrame* MakeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    return frame;
}

template <typename Layout>
Layout* MakeLayout(QWidget* owner, const char* name)
{
    auto* layout = new Layout(owner);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QSpacerItem* MakeSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QSpinBox* MakeSpinBox(QWidget* parent, const char* name, int value)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(0, 255);
    spin->setValue(value);
    return spin;
}

} // namespace

void LevelsForm::SetupUi(QWidget* widget)
{
    widget->resize(760, 656);
    widget->setWindowTitle(QCoreApplication::translate("LevelsWidgetClass", "LevelsWidget"));
    levelsWidgetLayout = MakeLayout<QVBoxLayout>(widget, "levelsWidgetLayout");
    mainFrame = MakeFrame(widget, "mainFrame");
    levelsWidgetLayout->addWidget(mainFrame);
    mainFrameLayout = MakeLayout<QVBoxLayout>(mainFrame, "mainFrameLayout");

    frameChannelSelect = MakeFrame(mainFrame, "frameChannelSelect");
    frameChannelSelectLayout = MakeLayout<QHBoxLayout>(frameChannelSelect, "frameChannelSelectLayout");
    lblChannel = new QLabel(frameChannelSelect);
    lblChannel->setObjectName(QStringLiteral("lblChannel"));
    lblChannel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    lblChannel->setText(QCoreApplication::translate("LevelsWidgetClass", "Channel:"));
    cmbChannel = new ComboBox(frameChannelSelect);
    cmbChannel->setObjectName(QStringLiteral("cmbChannel"));
    cmbChannel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    cmbChannel->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    frameChannelSelectLayout->addWidget(lblChannel);
    frameChannelSelectLayout->addWidget(cmbChannel);
    frameChannelSelectLayout->addItem(MakeSpacer());
    mainFrameLayout->addWidget(frameChannelSelect);

    frameHistogram = MakeFrame(mainFrame, "frameHistogram");
    frameHistogramLayout = MakeLayout<QVBoxLayout>(frameHistogram, "frameHistogramLayout");
    mainFrameLayout->addWidget(frameHistogram);

    frameInputSliders = MakeFrame(mainFrame, "frameInputSliders");
    frameInputSlidersLayout = MakeLayout<QVBoxLayout>(frameInputSliders, "frameInputSlidersLayout");
    mainFrameLayout->addWidget(frameInputSliders);

    frameInputSpinBoxes = MakeFrame(mainFrame, "frameInputSpinBoxes");
    frameInputSpinBoxesLayout = MakeLayout<QHBoxLayout>(frameInputSpinBoxes, "frameInputSpinBoxesLayout");
    spinInputBlackPoint = MakeSpinBox(frameInputSpinBoxes, "spinInputBlackPoint", 0);
    spinGamma = new QDoubleSpinBox(frameInputSpinBoxes);
    spinGamma->setObjectName(QStringLiteral("spinGamma"));
    spinGamma->setRange(0.01, 9.99);
    spinGamma->setSingleStep(0.01);
    spinGamma->setValue(1.0);
    spinInputWhitePoint = MakeSpinBox(frameInputSpinBoxes, "spinInputWhitePoint", 255);
    frameInputSpinBoxesLayout->addWidget(spinInputBlackPoint);
    frameInputSpinBoxesLayout->addItem(MakeSpacer());
    frameInputSpinBoxesLayout->addWidget(spinGamma);
    frameInputSpinBoxesLayout->addItem(MakeSpacer());
    frameInputSpinBoxesLayout->addWidget(spinInputWhitePoint);
    mainFrameLayout->addWidget(frameInputSpinBoxes);

    frameOutputLabel = MakeFrame(mainFrame, "frameOutputLabel");
    frameOutputLabelLayout = MakeLayout<QHBoxLayout>(frameOutputLabel, "frameOutputLabelLayout");
    lblOutput = new QLabel(frameOutputLabel);
    lblOutput->setObjectName(QStringLiteral("lblOutput"));
    lblOutput->setText(QCoreApplication::translate("LevelsWidgetClass", "Output Levels"));
    frameOutputLabelLayout->addWidget(lblOutput);
    mainFrameLayout->addWidget(frameOutputLabel);

    frameOutputGradient = MakeFrame(mainFrame, "frameOutputGradient");
    frameOutputGradientLayout = MakeLayout<QVBoxLayout>(frameOutputGradient, "frameOutputGradientLayout");
    mainFrameLayout->addWidget(frameOutputGradient);

    frameOutputSliders = MakeFrame(mainFrame, "frameOutputSliders");
    frameOutputSlidersLayout = MakeLayout<QVBoxLayout>(frameOutputSliders, "frameOutputSlidersLayout");
    mainFrameLayout->addWidget(frameOutputSliders);

    frameOutputSpinBoxes = MakeFrame(mainFrame, "frameOutputSpinBoxes");
    frameOutputSpinBoxesLayout = MakeLayout<QHBoxLayout>(frameOutputSpinBoxes, "frameOutputSpinBoxesLayout");
    spinOutputBlackPoint = MakeSpinBox(frameOutputSpinBoxes, "spinOutputBlackPoint", 0);
    spinOutputWhitePoint = MakeSpinBox(frameOutputSpinBoxes, "spinOutputWhitePoint", 255);
    frameOutputSpinBoxesLayout->addWidget(spinOutputBlackPoint);
    frameOutputSpinBoxesLayout->addItem(MakeSpacer());
    frameOutputSpinBoxesLayout->addWidget(spinOutputWhitePoint);
    mainFrameLayout->addWidget(frameOutputSpinBoxes);
}

} // namespace vexawidgets
