#pragma once

class QDoubleSpinBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QSpinBox;
class QVBoxLayout;
class QWidget;

namespace vexawidgets {

class ComboBox;

// The levels editor's form ("LevelsWidgetClass"), built in code: rows of
// frames for the channel choice, histogram, input slider and spin boxes,
// output label, gradient, output slider and spin boxes.
struct LevelsForm
{
    QVBoxLayout* levelsWidgetLayout = nullptr;
    QFrame* mainFrame = nullptr;
    QVBoxLayout* mainFrameLayout = nullptr;
    QFrame* frameChannelSelect = nullptr;
    QHBoxLayout* frameChannelSelectLayout = nullptr;
    QLabel* lblChannel = nullptr;
    ComboBox* cmbChannel = nullptr;
    QFrame* frameHistogram = nullptr;
    QVBoxLayout* frameHistogramLayout = nullptr;
    QFrame* frameInputSliders = nullptr;
    QVBoxLayout* frameInputSlidersLayout = nullptr;
    QFrame* frameInputSpinBoxes = nullptr;
    QHBoxLayout* frameInputSpinBoxesLayout = nullptr;
    QSpinBox* spinInputBlackPoint = nullptr;
    QDoubleSpinBox* spinGamma = nullptr;
    QSpinBox* spinInputWhitePoint = nullptr;
    QFrame* frameOutputLabel = nullptr;
    QHBoxLayout* frameOutputLabelLayout = nullptr;
    QLabel* lblOutput = nullptr;
    QFrame* frameOutputGradient = nullptr;
    QVBoxLayout* frameOutputGradientLayout = nullptr;
    QFrame* frameOutputSliders = nullptr;
    QVBoxLayout* frameOutputSlidersLayout = nullptr;
    QFrame* frameOutputSpinBoxes = nullptr;
    QHBoxLayout* frameOutputSpinBoxesLayout = nullptr;
    QSpinBox* spinOutputBlackPoint = nullptr;
    QSpinBox* spinOutputWhitePoint = nullptr;

    void SetupUi(QWidget* widget);
};

} // namespace vexawidgets
