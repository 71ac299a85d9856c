#pragma once

#include "Sources/Utils/ToneCurves/Histograms.h"
#include "widgets/tone/DragEventType.h"
#include "widgets/tone/HistogramWidget.h"
#include "widgets/tone/LevelsForm.h"

#include <QMargins>
#include <QSizePolicy>
#include <QWidget>

#include <array>
#include <cstddef>
#include <memory>

class QFont;
class QLayout;

namespace vexawidgets {

class MultiSliderWidget;

// The levels of one channel selection.
struct LevelsChannel
{
    float gamma = 1.0f;
    int inputBlack = 0;
    int inputWhite = 255;
    int outputBlack = 0;
    int outputWhite = 255;
};

using LevelsChannels = std::array<LevelsChannel, 4>; // indexed by vfilter::ChannelType

// Where the gamma handle sits between the input black and white points,
// and back.
int GammaToPosition(float gamma, int black, int white);
float PositionToGamma(int position, int black, int white);

// The levels editor: per channel selection an input black and white point,
// a gamma and an output black and white point, edited on two sliders or in
// spin boxes. Input points stay at least 2 apart and the gamma handle
// between them.
class LevelsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LevelsWidget(QWidget* parent = nullptr);
    ~LevelsWidget() override;

    LevelsChannels GetLevels() const { return m_levels; }
    // Replaces all four records; emits nothing.
    void SetLevels(const LevelsChannels& levels);
    vfilter::ChannelType CurrentChannel() const;
    void SetHistograms(const vfilter::Histograms& histograms);
    void SetHistogramStyle(const HistogramWidgetStyle& style);
    // 0..2 the input handles, 3..4 the output handles.
    void SetSliderSvg(int handle, const QString& fileName);

    // Styling by the form's element numbers; unknown numbers are ignored.
    // Layouts: 0 mainFrameLayout, 1 frameChannelSelectLayout,
    // 2 frameHistogramLayout, 3 frameInputSlidersLayout,
    // 4 frameInputSpinBoxesLayout, 5 frameOutputLabelLayout,
    // 6 frameOutputGradientLayout, 7 frameOutputSlidersLayout,
    // 8 frameOutputSpinBoxesLayout.
    void SetLayoutContentsMargins(int layout, const QMargins& margins);
    void SetLayoutSpacing(int layout, int spacing);
    // Widgets: 0 mainFrame, 1 frameChannelSelect, 2 lblChannel,
    // 3 cmbChannel, 4 frameHistogram, 5 frameInputSliders,
    // 6 frameInputSpinBoxes, 7 spinInputBlackPoint, 8 spinGamma,
    // 9 spinInputWhitePoint, 10 frameOutputLabel, 11 lblOutput,
    // 12 frameOutputGradient, 13 frameOutputSliders, 14 frameOutputSpinBoxes,
    // 15 spinOutputBlackPoint, 16 spinOutputWhitePoint.
    void SetWidgetFixedHeight(int widget, int height);
    void SetWidgetFixedWidth(int widget, int width);
    void SetWidgetFixedSize(int widget, const QSize& size);
    void SetWidgetMaximumHeight(int widget, int height);
    void SetWidgetMaximumWidth(int widget, int width);
    void SetWidgetMaximumSize(int widget, const QSize& size);
    void SetWidgetMinimumHeight(int widget, int height);
    void SetWidgetMinimumWidth(int widget, int width);
    void SetWidgetMinimumSize(int widget, const QSize& size);
    void SetWidgetFont(int widget, const QFont& font);
    void SetWidgetSizePolicy(int widget, const QSizePolicy& policy);
    void SetWidgetStyleSheet(int widget, const QString& styleSheet);
    QWidget* FormWidget(int widget) const;
    QLayout* FormLayout(int layout) const;

    void Retranslate();

signals:
    void SignalInputBlackPointEvent(DragEventType eventType, vfilter::ChannelType channelType, int value);
    void SignalInputWhitePointEvent(DragEventType eventType, vfilter::ChannelType channelType, int value);
    void SignalGammaEvent(DragEventType eventType, vfilter::ChannelType channelType, float value);
    void SignalOutputBlackPointEvent(DragEventType eventType, vfilter::ChannelType channelType, int value);
    void SignalOutputWhitePointEvent(DragEventType eventType, vfilter::ChannelType channelType, int value);
    void SignalSomethingChangeEvent();
    void SignalUserInputInvalid(int minimum, int maximum);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void OnComboBoxIndexChanged(int index);
    void OnInputSliderEvent(DragEventType eventType, size_t index, int pos);
    void OnOutputSliderEvent(DragEventType eventType, size_t index, int pos);
    void OnInputBlackSpinBoxValueChanged(int value);
    void OnInputWhiteSpinBoxValueChanged(int value);
    void OnOutputBlackSpinBoxValueChanged(int value);
    void OnOutputWhiteSpinBoxValueChanged(int value);
    void OnGammaSpinBoxValueChanged(double value);
    void OnInputBlackSpinBoxEditingFinished();
    void OnInputWhiteSpinBoxEditingFinished();

private:
    LevelsChannel& Current();
    void UpdateSliders();
    void UpdateSpinBoxes();
    void ReadSpinBoxes();
    void ApplyInputBlackEdit();
    void ApplyInputWhiteEdit();

    std::unique_ptr<LevelsForm> m_form;
    HistogramWidget* m_histogramView = nullptr;
    GradientWidget* m_gradient = nullptr;
    MultiSliderWidget* m_inputSlider = nullptr;
    MultiSliderWidget* m_outputSlider = nullptr;
    LevelsChannels m_levels{};
    vfilter::Histograms m_histograms;
};

} // namespace vexawidgets
