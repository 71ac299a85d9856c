/*
 * Builds the attributes panel in code and keeps its sliders, labels and fields in step.
 * Construction runs in three stages: create the widgets, give them styles and starting values,
 * then connect signals. Scaling lives in its slider and is computed from the position on demand,
 * while the rotation time is a separate number that the slider only approximates. Both dimension
 * fields share one unit through mutual connections. The required marks are style sheets rebuilt
 * from a base saved during styling, so styling must come before the marks change.
 */
#include "widgets/arattributes/ARAttributesWidget.h"

#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/arattributes/DimensionWidget.h"
#include "widgets/controls/VexaSlider.h"
#include "widgets/inputs/ToggleButton.h"
#include "widgets/style/InvalidMark.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const char* const kContext = "ARAttributesWidget";

// Looks the text up at call time. Qt returns the source text when no translation is found, so the
// English string doubles as the fallback.
QString Text(const char* source)
{
    return QCoreApplication::translate(kContext, source);
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QFrame* NewPanel(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

VexaSlider* NewHorizontalSlider(QWidget* parent, const char* name)
{
    auto* slider = new VexaSlider(parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setOrientation(Qt::Horizontal);
    // Qt's default page step is 10, which would jump 250 percentage points on the scaling slider;
    // one keeps paging to a single step.
    slider->setPageStep(1);
    return slider;
}

// The handle is 20px tall on an 8px groove, so the -6px margins let it stick out equally above and
// below: 8 + 6 + 6 = 20.
const QString kSliderStyle = QStringLiteral(
    "QSlider::groove:horizontal{height: 8px; background: #f1f2f2; border-radius: 2px;}\n"
    "QSlider::handle:horizontal{background: black; width: 8px; height: 20px; margin: -6px 0; border-radius: 4px;}\n"
    "QSlider::add-page:horizontal{background: white;}\n"
    "QSlider::sub-page:horizontal{background: #484848;}\n");

} // namespace

// The order matters: Init writes to widgets that BuildForm creates, and it sets the sliders before
// ConnectSignals, so starting values do not run the slots. Init therefore fills the value labels
// itself.
ARAttributesWidget::ARAttributesWidget(QWidget* parent)
    : QWidget(parent)
{
    BuildForm();
    Init();
    ConnectSignals();
}

// Creates the panels from top to bottom. Every widget gets a parent, so Qt deletes them with the
// panel and the member pointers own nothing. Titles are set here without their closing
// punctuation, which Init's helpers append.
void ARAttributesWidget::BuildForm()
{
    setObjectName(QStringLiteral("ARAttributesWidget"));
    resize(343, 501);
    setWindowTitle(QStringLiteral("Form"));
    auto* top = new QVBoxLayout(this);
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);

    // Dimensions.
    m_frDimensions = NewPanel(this, "frDimensions");
    m_frDimensions->setMinimumHeight(103);
    auto* layoutDimensions = new QVBoxLayout(m_frDimensions);
    layoutDimensions->setSpacing(20);
    layoutDimensions->setContentsMargins(30, 25, 30, 0);
    auto* wgtDimensions = new QWidget(m_frDimensions);
    wgtDimensions->setObjectName(QStringLiteral("wgtDimensions"));
    auto* grid = new QGridLayout(wgtDimensions);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(5);
    grid->setContentsMargins(0, 0, 0, 0);
    m_frHeight = new DimensionWidget(wgtDimensions);
    m_frHeight->setObjectName(QStringLiteral("frHeight"));
    m_frWidth = new DimensionWidget(wgtDimensions);
    m_frWidth->setObjectName(QStringLiteral("frWidth"));
    auto* wgtDimensionsTitle = new QWidget(wgtDimensions);
    wgtDimensionsTitle->setObjectName(QStringLiteral("wgtDimensionsTitle"));
    auto* titleRow = new QHBoxLayout(wgtDimensionsTitle);
    titleRow->setSpacing(5);
    titleRow->setContentsMargins(0, 0, 0, 0);
    m_lblDimensionTitle = NewLabel(wgtDimensionsTitle, "lblDimensionTitle", Text("Maximum height"));
    m_lblDimensionsNote = NewLabel(wgtDimensionsTitle, "lblDimensionsNote");
    // Without this, clicking the guide link in the note would only emit linkActivated instead of
    // opening it.
    m_lblDimensionsNote->setOpenExternalLinks(true);
    titleRow->addWidget(m_lblDimensionTitle);
    titleRow->addWidget(m_lblDimensionsNote);
    m_lblHeightRequired = NewLabel(wgtDimensions, "lblHeightRequired");
    m_lblWidthRequired = NewLabel(wgtDimensions, "lblWidthRequired");
    grid->addWidget(m_frHeight, 0, 0);
    grid->addWidget(wgtDimensionsTitle, 0, 1);
    grid->addWidget(m_frWidth, 0, 2);
    grid->addWidget(m_lblHeightRequired, 1, 0);
    grid->addWidget(m_lblWidthRequired, 1, 2);
    layoutDimensions->addWidget(wgtDimensions);
    top->addWidget(m_frDimensions);

    // Scaling.
    m_frScaling = NewPanel(this, "frScaling");
    auto* layoutScaling = new QVBoxLayout(m_frScaling);
    layoutScaling->setSpacing(15);
    layoutScaling->setContentsMargins(30, 10, 30, 0);
    auto* scalingTitleRow = new QHBoxLayout();
    m_lblScalingTitle = NewLabel(m_frScaling, "lblScalingTitle", Text("Scaling:"));
    m_lblScalingValue = NewLabel(m_frScaling, "lblScalingValue");
    scalingTitleRow->addWidget(m_lblScalingTitle);
    scalingTitleRow->addWidget(m_lblScalingValue);
    scalingTitleRow->addStretch();
    layoutScaling->addLayout(scalingTitleRow);
    m_sliderScaling = NewHorizontalSlider(m_frScaling, "sliderScaling");
    // Position 38 gives 38 x 25 + 50 = 1000 percent, matching the fixed 50% and 1000% captions
    // below. A change to the minimum or step must be carried over to this maximum and to both
    // captions.
    m_sliderScaling->setMaximum(38);
    layoutScaling->addWidget(m_sliderScaling);
    auto* scalingRangeRow = new QHBoxLayout();
    m_lblMinScalingValue = NewLabel(m_frScaling, "lblMinScalingValue", QStringLiteral("50%"));
    m_lblMaxScalingValue = NewLabel(m_frScaling, "lblMaxScalingValue", QStringLiteral("1000%"));
    m_lblMaxScalingValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    scalingRangeRow->addWidget(m_lblMinScalingValue);
    scalingRangeRow->addWidget(m_lblMaxScalingValue);
    layoutScaling->addLayout(scalingRangeRow);
    top->addWidget(m_frScaling);

    // Placing.
    m_frPlacing = NewPanel(this, "frPlacing");
    auto* layoutPlacing = new QVBoxLayout(m_frPlacing);
    layoutPlacing->setSpacing(15);
    layoutPlacing->setContentsMargins(30, 30, 30, 0);
    m_lblPlacingTitle = NewLabel(m_frPlacing, "lblPlacingTitle", Text("Placing"));
    layoutPlacing->addWidget(m_lblPlacingTitle);
    auto* placingRow = new QHBoxLayout();
    placingRow->setSpacing(20);
    // Both radio buttons share m_frPlacing as parent, which makes Qt treat them as one exclusive
    // group. Moving one to another parent would let both be checked.
    m_radioFront = new QRadioButton(Text("In front of the device"), m_frPlacing);
    m_radioFront->setObjectName(QStringLiteral("radioFront"));
    m_radioFront->setChecked(true);
    m_radioFloor = new QRadioButton(Text("On the floor"), m_frPlacing);
    m_radioFloor->setObjectName(QStringLiteral("radioFloor"));
    placingRow->addWidget(m_radioFront);
    placingRow->addWidget(m_radioFloor);
    placingRow->addStretch();
    layoutPlacing->addLayout(placingRow);
    top->addWidget(m_frPlacing);

    // Auto-rotation.
    m_frAutorotation = NewPanel(this, "frAutorotation");
    // Kept as a member because showing or hiding the time block later has to re-activate this
    // layout.
    m_layoutAutoRotation = new QVBoxLayout(m_frAutorotation);
    m_layoutAutoRotation->setSpacing(15);
    m_layoutAutoRotation->setContentsMargins(30, 30, 30, 26);
    auto* wgtAutoRotateToggle = new QWidget(m_frAutorotation);
    wgtAutoRotateToggle->setObjectName(QStringLiteral("wgtAutoRotateToggle"));
    auto* toggleRow = new QHBoxLayout(wgtAutoRotateToggle);
    toggleRow->setContentsMargins(0, 0, 0, 0);
    m_chbAutorotation = new ToggleButton(wgtAutoRotateToggle);
    m_chbAutorotation->setObjectName(QStringLiteral("chbAutorotation"));
    m_lblAutoRotate = NewLabel(wgtAutoRotateToggle, "lblAutoRotate", Text("Auto-rotate"));
    toggleRow->addWidget(m_chbAutorotation);
    toggleRow->addWidget(m_lblAutoRotate);
    toggleRow->addStretch();
    m_layoutAutoRotation->addWidget(wgtAutoRotateToggle);
    // The title, slider and range captions sit in one container, so a single setVisible call
    // removes the whole block and leaves the toggle row in place.
    m_wgtAutoRotateTime = new QWidget(m_frAutorotation);
    m_wgtAutoRotateTime->setObjectName(QStringLiteral("wgtAutoRotateTime"));
    auto* timeBlock = new QVBoxLayout(m_wgtAutoRotateTime);
    timeBlock->setSpacing(15);
    timeBlock->setContentsMargins(0, 0, 0, 0);
    auto* timeTitleRow = new QHBoxLayout();
    m_lblAutorotationTimeTitle = NewLabel(m_wgtAutoRotateTime, "lblAutorotationTimeTitle", Text("Auto-rotate time"));
    m_lblAutorotationTimeValue = NewLabel(m_wgtAutoRotateTime, "lblAutorotationTimeValue");
    timeTitleRow->addWidget(m_lblAutorotationTimeTitle);
    timeTitleRow->addWidget(m_lblAutorotationTimeValue);
    timeTitleRow->addStretch();
    timeBlock->addLayout(timeTitleRow);
    m_sliderAutoRotationTime = NewHorizontalSlider(m_wgtAutoRotateTime, "sliderAutoRotationTime");
    timeBlock->addWidget(m_sliderAutoRotationTime);
    auto* timeRangeRow = new QHBoxLayout();
    m_lblMinAutorotationTime = NewLabel(m_wgtAutoRotateTime, "lblMinAutorotationTime");
    m_lblMaxAutorotationTime = NewLabel(m_wgtAutoRotateTime, "lblMaxAutorotationTime");
    m_lblMaxAutorotationTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    timeRangeRow->addWidget(m_lblMinAutorotationTime);
    timeRangeRow->addWidget(m_lblMaxAutorotationTime);
    timeBlock->addLayout(timeRangeRow);
    m_layoutAutoRotation->addWidget(m_wgtAutoRotateTime);
    top->addWidget(m_frAutorotation);
}

// Puts the finished form into its starting state: 100 percent, 15 seconds, rotation off, height
// shown and width hidden. Run it once, because the text helpers it calls add punctuation to the
// titles already there.
void ARAttributesWidget::Init()
{
    ApplyStyle();

    // (100 - 50) / 25 = 2, so the slider starts at position 2. The label is written by hand since
    // the slider is not connected yet.
    m_sliderScaling->setValue((100 - m_minScaling) / m_scalingStep);
    m_lblScalingValue->setText(QStringLiteral("100%"));

    m_autoRotationTime = qBound(m_minAutoRotationTime, 15.0, m_maxAutoRotationTime);
    // The range must be set before the value. 15 seconds is position (15 - 2) / 0.1 = 130, and a
    // slider still at Qt's default maximum of 99 would clamp it.
    InitAutoRotationTimeSlider();
    UpdateAutoRotationTime(true);
    m_chbAutorotation->SetChecked(false);

    m_frWidth->setMinimumHeight(44);
    m_frWidth->SetIcon(QStringLiteral(":/Revidovuz/icons/grey/arfactory/hor_dimension.svg"));
    m_frWidth->SetPlaceholderText(QStringLiteral("Width "));
    m_frWidth->setFixedWidth(251);
    m_frWidth->hide();
    // The hidden width field still takes part in the unit exchange and still answers the width
    // getters.
    m_frWidth->setEnabled(false);
    m_lblWidthRequired->hide();

    m_frHeight->setMinimumHeight(44);
    m_frHeight->SetIcon(QStringLiteral(":/Revidovuz/icons/grey/arfactory/vert_dimension.svg"));
    m_frHeight->SetPlaceholderText(QStringLiteral("Height "));
    m_frHeight->setFixedWidth(251);
    // Starts both fields on the same unit before the connections exist; from then on the
    // connections keep them equal.
    m_frHeight->SetUnit(m_frWidth->GetUnit());

    InitTexts();

    m_wgtAutoRotateTime->setVisible(m_chbAutorotation->isChecked());
    m_layoutAutoRotation->activate();
    updateGeometry();
    emit SignalAutoRotationChanged(false);
}

void ARAttributesWidget::InitAutoRotationTimeSlider()
{
    m_sliderAutoRotationTime->setMinimum(0);
    m_sliderAutoRotationTime->setSingleStep(1);
    // Positions count tenths of a second above the minimum: (60 - 2) / 0.1 = 580, so the slider
    // runs from 0 to 580.
    m_sliderAutoRotationTime->setMaximum(
        static_cast<int>((m_maxAutoRotationTime - m_minAutoRotationTime) / m_autoRotationTimeStep));
    // Appends to the current text, so a second call would leave two colons.
    m_lblAutorotationTimeTitle->setText(m_lblAutorotationTimeTitle->text() + QStringLiteral(":"));
    const QString sec = QCoreApplication::translate(kContext, "sec");
    m_lblMinAutorotationTime->setText(QString::number(m_minAutoRotationTime) + QStringLiteral(" ") + sec);
    m_lblMaxAutorotationTime->setText(QString::number(m_maxAutoRotationTime) + QStringLiteral(" ") + sec);
}

void ARAttributesWidget::InitTexts()
{
    m_lblDimensionTitle->setText(m_lblDimensionTitle->text() + QStringLiteral("."));
    // The hint text takes two arguments in order, the guide's link and a colour, so every
    // translation needs both placeholders.
    m_lblDimensionsNote->setText(TranslatorMessage::Tr(QStringLiteral("#ArGuideHint"))
                                     .arg(LinksTable::Instance()->ArGuide(), QStringLiteral("#191919")));
}

// Connects the fields, sliders and toggle once their starting values are in place. The dimension
// signals are forwarded signal to signal, so listeners learn that something changed and read the
// new values through the getters.
void ARAttributesWidget::ConnectSignals()
{
    connect(m_frHeight, &DimensionWidget::SignalValueChanged, this, &ARAttributesWidget::SignalDimensionChanged);
    connect(m_frWidth, &DimensionWidget::SignalValueChanged, this, &ARAttributesWidget::SignalDimensionChanged);
    // Both fields show one unit; selecting the unit already shown emits
    // nothing, which ends the exchange.
    connect(m_frWidth, &DimensionWidget::SignalUnitChanged, m_frHeight, &DimensionWidget::SetUnit);
    connect(m_frHeight, &DimensionWidget::SignalUnitChanged, m_frWidth, &DimensionWidget::SetUnit);
    // Both fields forward here, so one unit change that is passed across can reach listeners
    // twice, once from each field. Handlers should tolerate the repeat.
    connect(m_frHeight, &DimensionWidget::SignalUnitChanged, this, &ARAttributesWidget::SignalUnitChanged);
    connect(m_frWidth, &DimensionWidget::SignalUnitChanged, this, &ARAttributesWidget::SignalUnitChanged);
    connect(m_sliderScaling, &QSlider::valueChanged, this, &ARAttributesWidget::OnScalingSliderMoved);
    connect(m_sliderAutoRotationTime, &QSlider::valueChanged, this,
            &ARAttributesWidget::OnAutorotationTimeSliderMoved);
    // Queued, so the toggle's own handling finishes before the layout changes. Until the event
    // loop runs, IsAutoRotate already gives the new state while the time block still shows the old
    // one.
    connect(m_chbAutorotation, &QAbstractButton::toggled, this, &ARAttributesWidget::OnAutoRotateStateChanged,
            Qt::QueuedConnection);
}

void ARAttributesWidget::ApplyStyle()
{
    const QColor title(25, 25, 25);
    for (QWidget* w : {static_cast<QWidget*>(m_lblDimensionTitle), static_cast<QWidget*>(m_lblScalingTitle),
                       static_cast<QWidget*>(m_lblPlacingTitle), static_cast<QWidget*>(m_lblAutorotationTimeTitle),
                       static_cast<QWidget*>(m_lblAutoRotate)})
        ApplyTextColorBold(w, title, true);
    ApplyTextColor(m_lblScalingValue, title);
    ApplyTextColor(m_lblAutorotationTimeValue, title);
    // The casts give the braced list a single element type. It mixes labels and radio buttons, and
    // the loop could not deduce a type from that.
    for (QWidget* w : {static_cast<QWidget*>(m_lblDimensionsNote), static_cast<QWidget*>(m_radioFront),
                       static_cast<QWidget*>(m_radioFloor)})
        ApplyTextColor(w, QColor(72, 72, 72));
    for (QWidget* w : {m_lblMinScalingValue, m_lblMaxScalingValue, m_lblMinAutorotationTime, m_lblMaxAutorotationTime})
        ApplyTextColor(w, QColor(105, 105, 105));

    ApplyRadioButtonStyle(m_radioFront);
    ApplyRadioButtonStyle(m_radioFloor);
    PrependStyleSheet(m_sliderScaling, kSliderStyle);
    PrependStyleSheet(m_sliderAutoRotationTime, kSliderStyle);

    // The border has no colour here; ApplyRequired adds that as a later rule. The placeholders
    // are, in order, the background, the normal text colour and the disabled text colour.
    const QString frameStyle =
        QStringLiteral("QFrame{border: 1px solid; background: %1;}\n"
                       "QComboBox::down-arrow{image: url(:/Revidovuz/icons/grey/arrows/arrow_down_bold.svg); "
                       "width: 10px; height: 10px;}\n"
                       "QComboBox::drop-down{border: none;}\n"
                       "QComboBox QAbstractItemView{outline: none; border: none;}\n"
                       "QLineEdit, QLabel{color: %2;}\n"
                       "QLineEdit:disabled, QLabel:disabled{color: %3;}\n")
            .arg(QStringLiteral("#ffffff"), QStringLiteral("#484848"), QColor(165, 165, 165).name());
    AppendStyleSheet(m_frWidth, frameStyle);
    AppendStyleSheet(m_frHeight, frameStyle);
    // Saved after the frame style is appended and before any border colour is added. These copies
    // are the base for each later change of the required mark, so taking them later would bake a
    // border colour into them.
    m_widthFrameStyle = m_frWidth->styleSheet();
    m_heightFrameStyle = m_frHeight->styleSheet();
    // Reapplies the stored flags on the new base, which also gives each field its first border
    // colour. It must follow the two saves above, or the fields would be styled from empty
    // strings.
    SetWidthRequired(m_widthRequired);
    SetHeightRequired(m_heightRequired);

    ApplySmallFontSize(m_lblWidthRequired, QColor(231, 76, 60));
    ApplySmallFontSize(m_lblHeightRequired, QColor(231, 76, 60));
    ApplyLightPanelStyle(m_frAutorotation);
    ApplyLightPanelStyle(m_frDimensions);
    ApplyLightPanelStyle(m_frPlacing);
    ApplyLightPanelStyle(m_frScaling);
}

// Reads the position back from the slider instead of taking it as an argument, so SetScaling can
// call it directly too.
void ARAttributesWidget::OnScalingSliderMoved()
{
    m_lblScalingValue->setText(QString::number(GetScaling()) + QStringLiteral("%"));
}

void ARAttributesWidget::SetScaling(int percent)
{
    // Integer division drops the remainder: 130 gives (130 - 50) / 25 = 3, which is 125 percent.
    // Out-of-range input is clamped by the slider: 5000 gives position 198, which becomes 38, or
    // 1000 percent.
    m_sliderScaling->setValue((percent - m_minScaling) / m_scalingStep);
    // The slider's value, so the label and GetScaling agree.
    OnScalingSliderMoved();
}

void ARAttributesWidget::OnAutorotationTimeSliderMoved(int position)
{
    // Position 130 gives 130 x 0.1 + 2 = 15 seconds. The slider is already where the user put it,
    // so only the label is refreshed.
    m_autoRotationTime = position * m_autoRotationTimeStep + m_minAutoRotationTime;
    UpdateAutoRotationTime(false);
}

// Stores the clamped time exactly, without rounding it to a slider step. After 3.34, the getter
// and label keep 3.34 while the slider rests at position 13, which stands for 3.3; the stored time
// changes to a step value once the slider is moved.
void ARAttributesWidget::SetAutoRotationTime(double seconds)
{
    if (seconds < m_minAutoRotationTime)
        m_autoRotationTime = m_minAutoRotationTime;
    else if (seconds > m_maxAutoRotationTime)
        m_autoRotationTime = m_maxAutoRotationTime;
    else
        m_autoRotationTime = seconds;
    UpdateAutoRotationTime(true);
}

// Shows the stored time with two decimals and, when asked, moves the slider to the nearest step.
// Signals are blocked during the move, as OnAutorotationTimeSliderMoved would otherwise replace an
// exact time such as 3.34 with the step's 3.3. Other listeners on the slider miss this move as
// well.
void ARAttributesWidget::UpdateAutoRotationTime(bool moveSlider)
{
    m_lblAutorotationTimeValue->setText(QString::number(m_autoRotationTime, 'f', 2) + QStringLiteral(" ") +
                                        QCoreApplication::translate("AdvancedUploadOptionsView", "sec"));
    if (!moveSlider)
        return;
    // Rounded: 3.3 s is 12.999... steps above the minimum in binary.
    const bool blocked = m_sliderAutoRotationTime->blockSignals(true);
    m_sliderAutoRotationTime->setValue(
        static_cast<int>(std::lround((m_autoRotationTime - m_minAutoRotationTime) / m_autoRotationTimeStep)));
    // Restores the earlier state rather than plain false, so a caller that had already blocked the
    // slider keeps it blocked.
    m_sliderAutoRotationTime->blockSignals(blocked);
}

void ARAttributesWidget::OnAutoRotateStateChanged(bool on)
{
    m_wgtAutoRotateTime->setVisible(on);
    // The panel's height depends on whether the block is visible. Activating the layout recomputes
    // it now, and updateGeometry then tells the enclosing layout that the size hint may have
    // changed.
    m_layoutAutoRotation->activate();
    updateGeometry();
    emit SignalAutoRotationChanged(on);
}

// Builds the sheet from the saved base instead of the field's current sheet, so repeated calls do
// not pile up border rules. The colour rule comes last in order to win over the base. The label is
// emptied rather than hidden when the mark is cleared.
void ARAttributesWidget::ApplyRequired(DimensionWidget* field, QLabel* label, const QString& frameStyle,
                                       bool required)
{
    const QColor border = required ? QColor(231, 76, 60) : QColor(120, 120, 120);
    field->setStyleSheet(frameStyle + QStringLiteral("QFrame{border-color: %1;}").arg(border.name()));
    // Done after the sheet is replaced, so that nothing the mark might add to the sheet is
    // overwritten.
    if (required)
        MarkInvalid(field);
    label->setText(required ? Text("Required") : QString());
}

void ARAttributesWidget::SetWidthRequired(bool required)
{
    // The flag is remembered so that ApplyStyle can restore the mark when it rebuilds the base
    // style.
    m_widthRequired = required;
    ApplyRequired(m_frWidth, m_lblWidthRequired, m_widthFrameStyle, required);
}

void ARAttributesWidget::SetHeightRequired(bool required)
{
    m_heightRequired = required;
    ApplyRequired(m_frHeight, m_lblHeightRequired, m_heightFrameStyle, required);
}

double ARAttributesWidget::GetHeight() const { return m_frHeight->GetValue(); }
double ARAttributesWidget::GetWidth() const { return m_frWidth->GetValue(); }
double ARAttributesWidget::GetHeightInMeters() const { return m_frHeight->GetValueInMeters(); }
double ARAttributesWidget::GetWidthInMeters() const { return m_frWidth->GetValueInMeters(); }
DimensionUnit ARAttributesWidget::GetHeightUnit() const { return m_frHeight->GetUnit(); }
DimensionUnit ARAttributesWidget::GetWidthUnit() const { return m_frWidth->GetUnit(); }

int ARAttributesWidget::GetScaling() const
{
    // The inverse of SetScaling for whole steps: position 2 gives 2 x 25 + 50 = 100. Results are
    // always multiples of 25.
    return m_sliderScaling->value() * m_scalingStep + m_minScaling;
}

bool ARAttributesWidget::IsPlacedOnFloor() const { return m_radioFloor->isChecked(); }
bool ARAttributesWidget::IsAutoRotate() const { return m_chbAutorotation->isChecked(); }

void ARAttributesWidget::SetHeightInMeters(double metres) { m_frHeight->SetValueInMeters(metres); }
void ARAttributesWidget::SetWidthInMeters(double metres) { m_frWidth->SetValueInMeters(metres); }
// Setting one field's unit also reaches the other through the connections, so callers need not set
// both.
void ARAttributesWidget::SetHeightUnit(int unit) { m_frHeight->SetUnit(unit); }
void ARAttributesWidget::SetWidthUnit(int unit) { m_frWidth->SetUnit(unit); }

void ARAttributesWidget::SetPlacedOnFloor(bool onFloor)
{
    // Checks the wanted button instead of unchecking the other, because Qt ignores an attempt to
    // uncheck the checked button of an exclusive group.
    if (onFloor)
        m_radioFloor->setChecked(true);
    else
        m_radioFront->setChecked(true);
}

void ARAttributesWidget::SetAutoRotate(bool on)
{
    // The time block and SignalAutoRotationChanged follow through the queued toggled connection,
    // so they do not update within this call.
    m_chbAutorotation->SetChecked(on);
}
