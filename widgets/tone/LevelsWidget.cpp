/*
 * Edits four records of tone levels, one per entry of the channel box, through two sliders and
 * five spin boxes kept in step. m_levels is the state behind the controls: an edit is written to
 * the record of the selected channel first, the other controls are then redrawn from it, and
 * signals tell the owner. Redrawing is silent, because slider setters emit nothing and spin box
 * signals are blocked, so an update cannot loop back as a new edit. Gamma has no slider scale of
 * its own; its handle position is computed from the gamma and both input points.
 */
#include "widgets/tone/LevelsWidget.h"

#include "widgets/controls/ComboBox.h"
#include "widgets/icons/FocusRects.h"
#include "widgets/tone/MultiSliderWidget.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vexawidgets {
namespace {

// End stops of the gamma scale. They are compared with == below, which works because
// PositionToGamma returns these same floats and a box value of 9.99 or 0.01 cast to float gives
// them too.
constexpr float kGammaMaximum = 9.99f;
constexpr float kGammaMinimum = 0.01f;

// Shared by both conversions so that gamma 1 and the centre position map to each other exactly.
// Halves round away from zero: for 0 and 255, 127.5 becomes 128.
int Middle(int black, int white)
{
    return static_cast<int>(std::round(static_cast<float>(black + white) * 0.5f));
}

} // namespace

// Maps gamma to a handle position strictly between the points by 0.5^gamma, so a larger gamma sits
// nearer black. With 0 and 255, gamma 2 gives 0.25 * 253 + 1 = 64.25, hence 64. Needs white at
// least 2 above black.
int GammaToPosition(float gamma, int black, int white)
{
    if (gamma == 1.0f)
        return Middle(black, white);
    if (gamma == kGammaMaximum)
        return black + 1;
    // The curve does not reach the end by itself: for 0 and 255 it gives 0.993 * 253 + 1, about
    // 252, while the last allowed position is 254.
    if (gamma == kGammaMinimum)
        return white - 1;
    const float span = static_cast<float>(white - black - 2);
    return static_cast<int>(std::round(std::pow(0.5f, gamma) * span + static_cast<float>(black + 1)));
}

// Inverse of GammaToPosition, up to rounding: with 0 and 255, position 64 gives a ratio of 63/253
// and a gamma of about 2.006.
float PositionToGamma(int position, int black, int white)
{
    // Tested before the end stops, since with points only 2 apart the single position between them
    // is both the middle and an end, and gamma 1 must win.
    if (position == Middle(black, white))
        return 1.0f;
    // The two end tests also protect the formula: a ratio of 0 has no finite logarithm, and the
    // zero divisor that arises when the points are 2 apart is not reached.
    if (position <= black + 1)
        return kGammaMaximum;
    if (position >= white - 1)
        return kGammaMinimum;
    const float ratio = static_cast<float>(position - black - 1) / static_cast<float>(white - black - 2);
    return std::log(ratio) / std::log(0.5f);
}

LevelsWidget::LevelsWidget(QWidget* parent)
    : QWidget(parent)
    , m_form(std::make_unique<LevelsForm>())
{
    vfilter::RegisterHistogramMetaTypes();
    RegisterDragEventType();
    m_form->SetupUi(this);
    // The four entries must exist before Retranslate, which only fills in the text of existing
    // items. Adding the first one selects it, and that goes unnoticed here because the box is not
    // connected yet.
    for (int i = 0; i < 4; ++i)
        m_form->cmbChannel->addItem(QString());

    // The frames passed as parents own these widgets through Qt's object tree, so the member
    // pointers are plain and are not deleted by this class.
    m_histogramView = new HistogramWidget(m_form->frameHistogram);
    m_inputSlider = new MultiSliderWidget(m_form->frameInputSliders);
    m_inputSlider->setObjectName(QStringLiteral("inputSlider"));
    m_gradient = new GradientWidget(m_form->frameOutputGradient);
    m_outputSlider = new MultiSliderWidget(m_form->frameOutputSliders);
    m_outputSlider->setObjectName(QStringLiteral("outputSlider"));
    m_form->frameHistogramLayout->addWidget(m_histogramView);
    m_form->frameInputSlidersLayout->addWidget(m_inputSlider);
    m_form->frameOutputGradientLayout->addWidget(m_gradient);
    m_form->frameOutputSlidersLayout->addWidget(m_outputSlider);

    m_inputSlider->SetMinimum(0);
    m_inputSlider->SetMaximum(255);
    // Three handles on 0..255 start at 0, 128 and 255, which matches a default record: gamma 1
    // lies at 128.
    m_inputSlider->SetSliderCount(3);
    m_outputSlider->SetMinimum(0);
    m_outputSlider->SetMaximum(255);
    m_outputSlider->SetSliderCount(2);

    DisableFocusRects(m_form->mainFrame);
    Retranslate();

    // Connected last, so that filling and setting up the controls above does not run the slots.
    connect(m_form->cmbChannel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LevelsWidget::OnComboBoxIndexChanged);
    connect(m_inputSlider, &MultiSliderWidget::SignalSliderChangeEvent, this, &LevelsWidget::OnInputSliderEvent);
    connect(m_outputSlider, &MultiSliderWidget::SignalSliderChangeEvent, this, &LevelsWidget::OnOutputSliderEvent);
    connect(m_form->spinInputBlackPoint, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &LevelsWidget::OnInputBlackSpinBoxValueChanged);
    connect(m_form->spinInputWhitePoint, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &LevelsWidget::OnInputWhiteSpinBoxValueChanged);
    connect(m_form->spinOutputBlackPoint, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &LevelsWidget::OnOutputBlackSpinBoxValueChanged);
    connect(m_form->spinOutputWhitePoint, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &LevelsWidget::OnOutputWhiteSpinBoxValueChanged);
    connect(m_form->spinGamma, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &LevelsWidget::OnGammaSpinBoxValueChanged);
    connect(m_form->spinInputBlackPoint, &QSpinBox::editingFinished, this,
            &LevelsWidget::OnInputBlackSpinBoxEditingFinished);
    connect(m_form->spinInputWhitePoint, &QSpinBox::editingFinished, this,
            &LevelsWidget::OnInputWhiteSpinBoxEditingFinished);
}

LevelsWidget::~LevelsWidget() = default;

// The box index is cast straight to the channel type, so the order of the entries has to match the
// enumerators.
vfilter::ChannelType LevelsWidget::CurrentChannel() const
{
    return static_cast<vfilter::ChannelType>(m_form->cmbChannel->currentIndex());
}

// Returns a reference into m_levels, so writing through it changes the stored record. With no
// selection the index is -1, and record 0 is used instead of reading outside the array.
LevelsChannel& LevelsWidget::Current()
{
    const int index = m_form->cmbChannel->currentIndex();
    return m_levels[index >= 0 && index < 4 ? static_cast<size_t>(index) : 0];
}

// Stores the records as given, so the caller has to keep inputWhite at least 2 above inputBlack
// for the gamma handle to have a place.
void LevelsWidget::SetLevels(const LevelsChannels& levels)
{
    m_levels = levels;
    UpdateSliders();
    UpdateSpinBoxes();
}

void LevelsWidget::SetHistograms(const vfilter::Histograms& histograms)
{
    m_histograms = histograms;
    m_histogramView->SetHistograms(histograms);
    m_histogramView->SetChannel(m_form->cmbChannel->currentIndex());
}

void LevelsWidget::SetHistogramStyle(const HistogramWidgetStyle& style)
{
    m_histogramView->SetStyle(style);
}

// Numbers run on across both sliders: handle 4 becomes index 1 of the output slider. Other numbers
// do nothing.
void LevelsWidget::SetSliderSvg(int handle, const QString& fileName)
{
    if (handle >= 0 && handle <= 2)
        m_inputSlider->SetSliderSvg(static_cast<size_t>(handle), fileName);
    else if (handle >= 3 && handle <= 4)
        m_outputSlider->SetSliderSvg(static_cast<size_t>(handle - 3), fileName);
}

// Redraws the handles from the selected record. Handle 1 depends on three fields, so it has to be
// recomputed when gamma or either input point changes.
void LevelsWidget::UpdateSliders()
{
    const LevelsChannel& levels = Current();
    m_inputSlider->SetSliderValue(0, levels.inputBlack);
    m_inputSlider->SetSliderValue(1, GammaToPosition(levels.gamma, levels.inputBlack, levels.inputWhite));
    m_inputSlider->SetSliderValue(2, levels.inputWhite);
    m_outputSlider->SetSliderValue(0, levels.outputBlack);
    m_outputSlider->SetSliderValue(1, levels.outputWhite);
}

void LevelsWidget::UpdateSpinBoxes()
{
    const LevelsChannel& levels = Current();
    // Without the blockers the first setValue would run a slot that reads all five boxes back,
    // overwriting the record with values the other boxes still show from before.
    const QSignalBlocker blockBlack(m_form->spinInputBlackPoint);
    const QSignalBlocker blockWhite(m_form->spinInputWhitePoint);
    const QSignalBlocker blockOutBlack(m_form->spinOutputBlackPoint);
    const QSignalBlocker blockOutWhite(m_form->spinOutputWhitePoint);
    const QSignalBlocker blockGamma(m_form->spinGamma);
    m_form->spinInputBlackPoint->setValue(levels.inputBlack);
    m_form->spinInputWhitePoint->setValue(levels.inputWhite);
    m_form->spinOutputBlackPoint->setValue(levels.outputBlack);
    m_form->spinOutputWhitePoint->setValue(levels.outputWhite);
    m_form->spinGamma->setValue(levels.gamma);
}

// Overwrites the whole record, not just the edited field, so the boxes must already show the
// selected channel. OnComboBoxIndexChanged sees to that after a switch.
void LevelsWidget::ReadSpinBoxes()
{
    LevelsChannel& levels = Current();
    levels.inputBlack = m_form->spinInputBlackPoint->value();
    levels.inputWhite = m_form->spinInputWhitePoint->value();
    levels.outputBlack = m_form->spinOutputBlackPoint->value();
    levels.outputWhite = m_form->spinOutputWhitePoint->value();
    levels.gamma = static_cast<float>(m_form->spinGamma->value());
}

// The slider has already moved its handle to pos when this runs, so a position that breaks the
// spacing rule is corrected by setting the handle again.
void LevelsWidget::OnInputSliderEvent(DragEventType eventType, size_t index, int pos)
{
    LevelsChannel& levels = Current();
    const vfilter::ChannelType channel = CurrentChannel();
    if (index == 0) {
        // Leaves room for the gamma handle: with white at 200, a drag to 230 stops at 198 and
        // gamma 1 then sits at 199.
        levels.inputBlack = std::min(pos, levels.inputWhite - 2);
        m_inputSlider->SetSliderValue(0, levels.inputBlack);
        m_inputSlider->SetSliderValue(1, GammaToPosition(levels.gamma, levels.inputBlack, levels.inputWhite));
        // Moving the focus ends the edit in the spin box that had it, so that box's
        // editingFinished slot can run inside this call.
        m_form->spinInputBlackPoint->setFocus(Qt::OtherFocusReason);
        // Emitted after the record is written, so a listener calling GetLevels sees the new value.
        emit SignalInputBlackPointEvent(eventType, channel, levels.inputBlack);
        emit SignalSomethingChangeEvent();
    } else if (index == 1) {
        const int clamped = std::min(levels.inputWhite - 1, std::max(levels.inputBlack + 1, pos));
        levels.gamma = PositionToGamma(clamped, levels.inputBlack, levels.inputWhite);
        // The handle stays at the clamped position rather than one recomputed from gamma, so
        // rounding cannot shift it during the drag.
        m_inputSlider->SetSliderValue(1, clamped);
        m_form->spinGamma->setFocus(Qt::OtherFocusReason);
        emit SignalGammaEvent(eventType, channel, levels.gamma);
        emit SignalSomethingChangeEvent();
    } else if (index == 2) {
        // Mirror of the black case: with black at 100, a drag to 50 stops at 102.
        levels.inputWhite = std::max(pos, levels.inputBlack + 2);
        m_inputSlider->SetSliderValue(2, levels.inputWhite);
        m_inputSlider->SetSliderValue(1, GammaToPosition(levels.gamma, levels.inputBlack, levels.inputWhite));
        m_form->spinInputWhitePoint->setFocus(Qt::OtherFocusReason);
        emit SignalInputWhitePointEvent(eventType, channel, levels.inputWhite);
        emit SignalSomethingChangeEvent();
    }
    // Runs after the signals and with the boxes blocked, so one drag step is not reported a second
    // time as Edited.
    UpdateSpinBoxes();
}

// Unlike the input points, the output points have no order or gap to keep: white may lie below
// black. The slider has already limited pos to its range, so no handle is set again.
void LevelsWidget::OnOutputSliderEvent(DragEventType eventType, size_t index, int pos)
{
    LevelsChannel& levels = Current();
    const vfilter::ChannelType channel = CurrentChannel();
    if (index == 0) {
        levels.outputBlack = pos;
        m_form->spinOutputBlackPoint->setFocus(Qt::OtherFocusReason);
        emit SignalOutputBlackPointEvent(eventType, channel, pos);
        emit SignalSomethingChangeEvent();
    } else if (index == 1) {
        levels.outputWhite = pos;
        m_form->spinOutputWhitePoint->setFocus(Qt::OtherFocusReason);
        emit SignalOutputWhitePointEvent(eventType, channel, pos);
        emit SignalSomethingChangeEvent();
    }
    UpdateSpinBoxes();
}

// Reading comes before the slider update because the sliders are drawn from the record, not from
// the boxes. Edited tells listeners that the change came from a box and not from a drag.
void LevelsWidget::ApplyInputBlackEdit()
{
    ReadSpinBoxes();
    UpdateSliders();
    emit SignalInputBlackPointEvent(Edited, CurrentChannel(), Current().inputBlack);
    emit SignalSomethingChangeEvent();
}

void LevelsWidget::ApplyInputWhiteEdit()
{
    ReadSpinBoxes();
    UpdateSliders();
    emit SignalInputWhitePointEvent(Edited, CurrentChannel(), Current().inputWhite);
    emit SignalSomethingChangeEvent();
}

void LevelsWidget::OnInputBlackSpinBoxValueChanged(int value)
{
    // A value too close to the white point stays in the box until editing
    // finishes, so typing "25" on the way to "250" is not refused.
    if (value <= m_form->spinInputWhitePoint->value() - 2)
        ApplyInputBlackEdit();
}

// Settles a value that the valueChanged slot held back. With white at 200, a typed 254 becomes 198
// and the allowed range 0..198 is reported; a value within the limit was already applied while
// typing.
void LevelsWidget::OnInputBlackSpinBoxEditingFinished()
{
    const int limit = m_form->spinInputWhitePoint->value() - 2;
    if (m_form->spinInputBlackPoint->value() <= limit)
        return;
    {
        // The corrected value would pass the test in the valueChanged slot and be applied there as
        // well. Blocking it leaves the single call below.
        const QSignalBlocker block(m_form->spinInputBlackPoint);
        m_form->spinInputBlackPoint->setValue(limit);
    }
    ApplyInputBlackEdit();
    emit SignalUserInputInvalid(0, limit);
}

// Holds back values less than 2 above black: with black at 50, the "2" typed on the way to "200"
// waits in the box.
void LevelsWidget::OnInputWhiteSpinBoxValueChanged(int value)
{
    if (value >= m_form->spinInputBlackPoint->value() + 2)
        ApplyInputWhiteEdit();
}

// Counterpart of the black point: with black at 50, a leftover 2 is raised to 52 and the range
// 52..255 is reported.
void LevelsWidget::OnInputWhiteSpinBoxEditingFinished()
{
    const int limit = m_form->spinInputBlackPoint->value() + 2;
    if (m_form->spinInputWhitePoint->value() >= limit)
        return;
    {
        const QSignalBlocker block(m_form->spinInputWhitePoint);
        m_form->spinInputWhitePoint->setValue(limit);
    }
    ApplyInputWhiteEdit();
    emit SignalUserInputInvalid(limit, 255);
}

// Gamma has no partner value to keep clear of, so each change applies at once. The argument is not
// needed, as ReadSpinBoxes fetches the value; 2.0 on 0..255 moves the middle handle to 64.
void LevelsWidget::OnGammaSpinBoxValueChanged(double /*value*/)
{
    ReadSpinBoxes();
    UpdateSliders();
    emit SignalGammaEvent(Edited, CurrentChannel(), Current().gamma);
    emit SignalSomethingChangeEvent();
}

// Applied at once, with no limit against the output white point.
void LevelsWidget::OnOutputBlackSpinBoxValueChanged(int /*value*/)
{
    ReadSpinBoxes();
    UpdateSliders();
    emit SignalOutputBlackPointEvent(Edited, CurrentChannel(), Current().outputBlack);
    emit SignalSomethingChangeEvent();
}

void LevelsWidget::OnOutputWhiteSpinBoxValueChanged(int /*value*/)
{
    ReadSpinBoxes();
    UpdateSliders();
    emit SignalOutputWhitePointEvent(Edited, CurrentChannel(), Current().outputWhite);
    emit SignalSomethingChangeEvent();
}

// Nothing has to be saved for the channel being left, since edits go into its record as they
// happen. The box already has its new index here, so Current() picks the new record, and no level
// signal is emitted.
void LevelsWidget::OnComboBoxIndexChanged(int index)
{
    UpdateSliders();
    UpdateSpinBoxes();
    m_histogramView->SetChannel(index);
}

// The array order is the public numbering listed in the header, so a new entry belongs at the end;
// inserting one earlier would shift the callers' numbers. Valid numbers are 0..16, and others give
// nullptr.
QWidget* LevelsWidget::FormWidget(int widget) const
{
    const LevelsForm& f = *m_form;
    QWidget* const widgets[] = {f.mainFrame,          f.frameChannelSelect,  f.lblChannel,
                                f.cmbChannel,         f.frameHistogram,      f.frameInputSliders,
                                f.frameInputSpinBoxes, f.spinInputBlackPoint, f.spinGamma,
                                f.spinInputWhitePoint, f.frameOutputLabel,   f.lblOutput,
                                f.frameOutputGradient, f.frameOutputSliders, f.frameOutputSpinBoxes,
                                f.spinOutputBlackPoint, f.spinOutputWhitePoint};
    return widget >= 0 && widget < static_cast<int>(std::size(widgets)) ? widgets[widget] : nullptr;
}

// Numbered apart from the widgets, 0..8. The outermost levelsWidgetLayout is not in the list and
// cannot be reached by number.
QLayout* LevelsWidget::FormLayout(int layout) const
{
    const LevelsForm& f = *m_form;
    QLayout* const layouts[] = {f.mainFrameLayout,          f.frameChannelSelectLayout,  f.frameHistogramLayout,
                                f.frameInputSlidersLayout,  f.frameInputSpinBoxesLayout, f.frameOutputLabelLayout,
                                f.frameOutputGradientLayout, f.frameOutputSlidersLayout, f.frameOutputSpinBoxesLayout};
    return layout >= 0 && layout < static_cast<int>(std::size(layouts)) ? layouts[layout] : nullptr;
}

void LevelsWidget::SetLayoutContentsMargins(int layout, const QMargins& margins)
{
    if (QLayout* target = FormLayout(layout))
        target->setContentsMargins(margins);
}

void LevelsWidget::SetLayoutSpacing(int layout, int spacing)
{
    if (QLayout* target = FormLayout(layout))
        target->setSpacing(spacing);
}

// Defines one setter that looks up the numbered widget and passes the value on, doing nothing for
// an unknown number. Name and Type must match a declaration in the class.
#define VEXA_FORWARD_TO_WIDGET(Name, Type, call)  \
    void LevelsWidget::Name(int widget, Type value) \
    {                                                \
        if (QWidget* target = FormWidget(widget))    \
            target->call(value);                     \
    }

VEXA_FORWARD_TO_WIDGET(SetWidgetFixedHeight, int, setFixedHeight)
VEXA_FORWARD_TO_WIDGET(SetWidgetFixedWidth, int, setFixedWidth)
VEXA_FORWARD_TO_WIDGET(SetWidgetFixedSize, const QSize&, setFixedSize)
VEXA_FORWARD_TO_WIDGET(SetWidgetMaximumHeight, int, setMaximumHeight)
VEXA_FORWARD_TO_WIDGET(SetWidgetMaximumWidth, int, setMaximumWidth)
VEXA_FORWARD_TO_WIDGET(SetWidgetMaximumSize, const QSize&, setMaximumSize)
VEXA_FORWARD_TO_WIDGET(SetWidgetMinimumHeight, int, setMinimumHeight)
VEXA_FORWARD_TO_WIDGET(SetWidgetMinimumWidth, int, setMinimumWidth)
VEXA_FORWARD_TO_WIDGET(SetWidgetMinimumSize, const QSize&, setMinimumSize)
VEXA_FORWARD_TO_WIDGET(SetWidgetFont, const QFont&, setFont)
VEXA_FORWARD_TO_WIDGET(SetWidgetSizePolicy, const QSizePolicy&, setSizePolicy)
VEXA_FORWARD_TO_WIDGET(SetWidgetStyleSheet, const QString&, setStyleSheet)

#undef VEXA_FORWARD_TO_WIDGET

void LevelsWidget::Retranslate()
{
    // The order must follow the index of m_levels. Only texts are replaced, so the selected index
    // survives a language change.
    const char* const items[] = {"RGB", "Red", "Green", "Blue"};
    for (int i = 0; i < 4; ++i)
        m_form->cmbChannel->setItemText(i, QCoreApplication::translate("LevelsWidgetClass", items[i]));
    m_form->lblChannel->setText(QCoreApplication::translate("LevelsWidgetClass", "Channel:"));
    m_form->lblOutput->setText(QCoreApplication::translate("LevelsWidgetClass", "Output Levels:"));
}

// Qt sends LanguageChange when a translator is installed or removed. The event still goes to the
// base class, which handles the other kinds of change.
void LevelsWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

} // namespace vexawidgets
