/*
 * Builds the form in code and translates between the caller's upload values and its controls. The
 * constructor creates the widgets first, then fills the mode list and the slider range, and
 * connects signals last, so the set-up raises no handler. Afterwards values enter through the
 * setters and leave through the getters. The slider counts whole steps while m_time holds seconds;
 * OnSliderMoved and UpdateTimeLabel convert between the two. The fill switch, the AR content flag
 * and the hologram flag together decide which rows are visible.
 */
#include "screens/cloud/upload/AdvancedUploadOptionsView.h"

#include "widgets/choosers/ColorWidget.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/controls/VexaSlider.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/inputs/ToggleButton.h"
#include "widgets/style/ButtonStyle.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Looks the text up in the "AdvancedUploadOptions" translation context. Qt finds a translation by
// context and source text together, so a string moved between this helper and SliderText loses its
// translation and appears as its raw source text.
QString FormText(const char* text)
{
    return QCoreApplication::translate("AdvancedUploadOptions", text);
}

// Same lookup in the "AdvancedUploadOptionsView" context, which holds the rotation mode names and
// the time texts.
QString SliderText(const char* text)
{
    return QCoreApplication::translate("AdvancedUploadOptionsView", text);
}

// Returns the same pointer with its own type, so a widget can be created, named and stored in one
// expression. Qt style sheets and findChild can select by these names, so renaming one can break a
// lookup elsewhere.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

const QColor kDarkText(25, 25, 25);

} // namespace

AdvancedUploadOptionsView::AdvancedUploadOptionsView(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    // Has to run first: each step below dereferences widgets that BuildForm creates.
    BuildForm();
    SetContent(m_main);
    SetPreferredSize(QSize(720, 345));
    // The row starts hidden and the flag must agree with it; SetARHologramAvailable later changes
    // both together.
    m_hologramRow->hide();
    m_hologramRowShown = false;
    FitToScreen();
    FillRotationModes();
    ConfigureTimeSlider();
    m_userMasks->SetKnobOnColor(kDarkText);
    // Connected after the slider range is set, so a valueChanged raised by the set-up cannot reach
    // OnSliderMoved and change m_time.
    ConnectSignals();
}

// The widgets are raw pointers without a delete because each has a Qt parent below this dialog,
// which destroys them with itself.
AdvancedUploadOptionsView::~AdvancedUploadOptionsView() = default;

// Creates the widget tree from top to bottom: title, rotation row, divider, hologram row,
// background block, then the button bar. Each widget gets its parent on construction, which
// settles its ownership. It must run once only, since a second call would build a second tree and
// redirect the members to it.
void AdvancedUploadOptionsView::BuildForm()
{
    setObjectName(QStringLiteral("AdvancedUploadOptions"));
    setWindowTitle(FormText("Advanced settings"));
    m_main = Named(new QFrame(this), "frMain");
    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    dialogLayout->addWidget(m_main);
    auto* mainLayout = new QVBoxLayout(m_main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    auto* body = new QWidget(m_main);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(30, 30, 30, 30);
    bodyLayout->setSpacing(28);
    m_title = Named(new QLabel(FormText("#AdvancedUploadSettingsTitle"), body), "lblTitle");
    bodyLayout->addWidget(m_title);

    auto* rotation = Named(new QFrame(body), "frRotationMode");
    auto* rotationLayout = new QHBoxLayout(rotation);
    rotationLayout->setContentsMargins(0, 0, 0, 0);
    rotationLayout->setSpacing(20);
    auto* modeColumn = Named(new QWidget(rotation), "wgtRotationMode");
    auto* modeLayout = new QVBoxLayout(modeColumn);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    m_modeTitle = Named(new QLabel(FormText("Rotation mode"), modeColumn), "lblRotationMode");
    m_modes = Named(new vexawidgets::ComboBox(modeColumn), "cmdRotationMode");
    modeLayout->addWidget(m_modeTitle);
    modeLayout->addWidget(m_modes);
    modeLayout->addStretch();
    auto* timeColumn = Named(new QWidget(rotation), "wgtFullRotateTime");
    auto* timeLayout = new QVBoxLayout(timeColumn);
    timeLayout->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; addLayout below hands it to timeLayout, as it does limitsRow.
    // Their widgets already belong to timeColumn.
    auto* timeRow = new QHBoxLayout;
    m_timeTitle = Named(new QLabel(FormText("Full rotation time:"), timeColumn), "lblFullRotationTimeTitle");
    // The text is a placeholder: UpdateTimeLabel replaces it as soon as a time is set.
    // ConfigureTimeSlider likewise rewrites the two limit labels and the time title.
    m_timeValue = Named(new QLabel(FormText("15 sec"), timeColumn), "lblAutorotationTimeValue");
    timeRow->addWidget(m_timeTitle);
    timeRow->addWidget(m_timeValue);
    timeRow->addStretch();
    m_slider = Named(new VexaSlider(timeColumn), "sliderAutoRotationTime");
    m_slider->setOrientation(Qt::Horizontal);
    auto* limitsRow = new QHBoxLayout;
    m_minLabel = Named(new QLabel(FormText("2 sec"), timeColumn), "lblMinAutorotationTime");
    m_maxLabel = Named(new QLabel(FormText("60 sec"), timeColumn), "lblMaxAutorotationTime");
    m_maxLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    limitsRow->addWidget(m_minLabel);
    limitsRow->addWidget(m_maxLabel);
    timeLayout->addLayout(timeRow);
    timeLayout->addWidget(m_slider);
    timeLayout->addLayout(limitsRow);
    // Equal stretch factors let the mode and time columns share the width evenly.
    rotationLayout->addWidget(modeColumn, 1);
    rotationLayout->addWidget(timeColumn, 1);
    bodyLayout->addWidget(rotation);

    m_divider = Named(new QFrame(body), "frDivider");
    m_divider->setFixedHeight(1);
    bodyLayout->addWidget(m_divider);

    m_hologramRow = Named(new QFrame(body), "frARHologram");
    auto* hologramLayout = new QHBoxLayout(m_hologramRow);
    hologramLayout->setContentsMargins(0, 0, 0, 0);
    m_hologram = Named(new ToggleButton(m_hologramRow), "chbAutorotation");
    m_hologramLabel = Named(new QLabel(FormText("Upload AR hologram"), m_hologramRow), "lblARHologram");
    hologramLayout->addWidget(m_hologram);
    hologramLayout->addWidget(m_hologramLabel);
    hologramLayout->addStretch();
    bodyLayout->addWidget(m_hologramRow);

    auto* masked = Named(new QFrame(body), "frMaskedBackground");
    auto* maskedLayout = new QVBoxLayout(masked);
    maskedLayout->setContentsMargins(0, 0, 0, 0);
    auto* fillRow = Named(new QWidget(masked), "wgtFillBGWithColor");
    auto* fillRowLayout = new QHBoxLayout(fillRow);
    fillRowLayout->setContentsMargins(0, 0, 0, 0);
    auto* fillFrame = Named(new QFrame(fillRow), "frBGColor");
    auto* fillFrameLayout = new QHBoxLayout(fillFrame);
    fillFrameLayout->setContentsMargins(0, 0, 0, 0);
    m_fill = Named(new ToggleButton(fillFrame), "chbFillBackground");
    m_fillLabel = Named(new QLabel(FormText("#FillBackgroundWithColor"), fillFrame), "lblFillBackground");
    fillFrameLayout->addWidget(m_fill);
    fillFrameLayout->addWidget(m_fillLabel);
    fillFrameLayout->addStretch();
    m_colorRow = Named(new ColorWidget(Qt::white, fillRow), "wgtBGColor");
    fillRowLayout->addWidget(fillFrame, 1);
    fillRowLayout->addWidget(m_colorRow, 1);
    // This row is a separate widget, not just a layout, so that SetFillBackground and
    // SetARContentAvailable can show or hide the labels and the switch in one call.
    m_masksRow = Named(new QWidget(masked), "wgtMasksType");
    auto* masksLayout = new QHBoxLayout(m_masksRow);
    masksLayout->setContentsMargins(0, 0, 0, 0);
    m_sourceMasks = Named(new QLabel(FormText("#UseMasksFromImportedFiles"), m_masksRow), "lblSourceMasks");
    m_sourceMasks->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_userMasks = Named(new ToggleButton(m_masksRow), "chbUserMasks");
    m_userMasksLabel = Named(new QLabel(FormText("#UseMasksFromARContent"), m_masksRow), "lblUserMasks");
    masksLayout->addWidget(m_sourceMasks, 1);
    masksLayout->addWidget(m_userMasks);
    masksLayout->addWidget(m_userMasksLabel, 1);
    maskedLayout->addWidget(fillRow);
    maskedLayout->addWidget(m_masksRow);
    bodyLayout->addWidget(masked);
    mainLayout->addWidget(body);

    m_buttons = Named(new QFrame(m_main), "frButtons");
    auto* buttonsLayout = new QHBoxLayout(m_buttons);
    buttonsLayout->setContentsMargins(30, 25, 30, 25);
    buttonsLayout->setSpacing(20);
    buttonsLayout->addStretch();
    m_save = Named(new QPushButton(FormText("Save"), m_buttons), "btnSave");
    m_cancel = Named(new QPushButton(FormText("Cancel"), m_buttons), "btnCancel");
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press Save
    // or Cancel while another control has the focus.
    m_save->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    buttonsLayout->addWidget(m_save);
    buttonsLayout->addWidget(m_cancel);
    mainLayout->addWidget(m_buttons);
}

void AdvancedUploadOptionsView::ApplyStyle()
{
    ApplyWhitePanelStyle(m_main);
    ApplyLightPanelStyle(m_buttons);
    ApplyLargeFont(m_title);
    ApplyWhiteComboBoxStyle(m_modes);
    for (QLabel* label : {m_timeTitle, m_modeTitle, m_hologramLabel, m_fillLabel})
        ApplyTextColorBold(label, kDarkText, true);
    for (QLabel* label : {m_minLabel, m_maxLabel})
        ApplyTextColorBold(label, QColor(105, 105, 105), false);
    ApplyButtonStyle(m_save, ButtonStyleBlack);
    ApplyButtonStyle(m_cancel, ButtonStyleDarkGrey);
    ApplyBackgroundColor(m_divider, QColor(220, 220, 220));
}

// The order of the items is the data format: the combo index is stored directly as rotateMode, so
// 0 is loop, 1 is once and 2 is boomerang. Reordering or inserting items changes the meaning of
// stored values. The clear keeps a repeated call from doubling the list.
void AdvancedUploadOptionsView::FillRotationModes()
{
    m_modes->clear();
    m_modes->addItem(SliderText("#RotationModeLoop"));
    m_modes->addItem(SliderText("#RotationModeOnce"));
    m_modes->addItem(SliderText("#RotationModeBoomerang"));
}

// The slider works in whole numbers, so it holds a count of steps above the minimum time. With 2
// to 60 seconds in steps of 0.1 the range is 0 to (60 - 2) / 0.1 = 580.
void AdvancedUploadOptionsView::ConfigureTimeSlider()
{
    m_slider->setMinimum(0);
    m_slider->setSingleStep(1);
    m_slider->setMaximum(int((m_maxTime - m_minTime) / m_timeStep));
    m_timeTitle->setText(SliderText("Full rotation time") + QLatin1Char(':'));
    const QString sec = QLatin1Char(' ') + SliderText("sec");
    // The 'g' format drops trailing zeros, giving "2" and "60" where the current value is shown
    // with two decimals.
    m_minLabel->setText(QString::number(m_minTime, 'g', 6) + sec);
    m_maxLabel->setText(QString::number(m_maxTime, 'g', 6) + sec);
}

void AdvancedUploadOptionsView::ConnectSignals()
{
    connect(m_slider, &QSlider::valueChanged, this, &AdvancedUploadOptionsView::OnSliderMoved);
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_colorRow, &ColorSwatchFrame::ChooseColorClick, m_colorRow, &ColorSwatchFrame::ChooseColor);
    // The switch has already changed when this runs, so SetFillBackground finds the state equal,
    // skips SetChecked and only updates the dependent rows.
    connect(m_fill, &ToggleButton::SignalToggled, this, [this] { SetFillBackground(m_fill->isChecked()); });
    connect(m_userMasks, &ToggleButton::SignalToggled, this,
            [this] { EmphasizeMaskSource(m_userMasks->isChecked()); });
}

// Turns steps back into seconds: position 130 gives 130 * 0.1 + 2 = 15 seconds. The slider is
// where the user put it, so only the label is refreshed.
void AdvancedUploadOptionsView::OnSliderMoved(int value)
{
    m_time = value * m_timeStep + m_minTime;
    UpdateTimeLabel(false);
}

// Shows m_time with two decimals, as in "15.00 sec". Pass true when the time came from code and
// the slider must follow it.
void AdvancedUploadOptionsView::UpdateTimeLabel(bool moveSlider)
{
    m_timeValue->setText(QString::number(m_time, 'f', 2) + QLatin1Char(' ') + SliderText("sec"));
    if (moveSlider) {
        // Without the blocker, setValue would call OnSliderMoved, which would replace m_time with
        // the time of a whole step. A time of 15.04 puts the slider at 130, since the cast drops
        // the fraction, and m_time would then become 15.
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(int((m_time - m_minTime) / m_timeStep));
    }
}

void AdvancedUploadOptionsView::SetRotation(const UploadPlayerSettings& player)
{
    // A mode other than 1 or 2 falls back to 0, the loop, so the combo box always gets an index
    // that exists.
    m_modes->setCurrentIndex(player.rotateMode == 1 || player.rotateMode == 2 ? player.rotateMode : 0);
    // Clamped to the slider's limits: 1 becomes 2 and 90 becomes 60, so a following GetRotation
    // may return a different time from the one passed in.
    m_time = qBound(m_minTime, player.autorotateTime, m_maxTime);
    UpdateTimeLabel(true);
}

void AdvancedUploadOptionsView::GetRotation(UploadPlayerSettings& player) const
{
    player.autorotateTime = m_time;
    // The index is -1 when nothing is selected; qMax turns that into the loop mode.
    player.rotateMode = qMax(0, m_modes->currentIndex());
}

void AdvancedUploadOptionsView::SetARHologramChecked(bool checked)
{
    m_hologram->SetChecked(checked);
}

bool AdvancedUploadOptionsView::IsARHologramChecked() const
{
    return m_hologram->isChecked();
}

void AdvancedUploadOptionsView::SetFillColor(const UploadFillColor& color)
{
    m_colorRow->SetColor(QColor(color.red, color.green, color.blue, color.alpha));
}

void AdvancedUploadOptionsView::GetFillColor(UploadFillColor& color) const
{
    const QColor chosen = m_colorRow->GetColor();
    // QColor reports its 8-bit channels as 0 to 255, so the narrowing loses nothing.
    color.red = std::uint8_t(chosen.red());
    color.green = std::uint8_t(chosen.green());
    color.blue = std::uint8_t(chosen.blue());
    color.alpha = std::uint8_t(chosen.alpha());
}

// Serves both the presenter and the switch's own signal. The comparison avoids setting a state the
// switch already has; the rows are updated in either case.
void AdvancedUploadOptionsView::SetFillBackground(bool on)
{
    if (m_fill->isChecked() != on)
        m_fill->SetChecked(on);
    m_colorRow->setVisible(on);
    // All three conditions count here: AR content exists, the hologram row is shown and the fill
    // is on. The height is fitted only after both rows have their new visibility.
    m_masksRow->setVisible(m_arContent && m_hologramRowShown && on);
    FitToScreen();
}

bool AdvancedUploadOptionsView::IsFillBackground() const
{
    return m_fill->isChecked();
}

void AdvancedUploadOptionsView::SetARContentAvailable(bool available)
{
    // Remembered because a later toggle of the fill switch has to decide on the masks row again.
    m_arContent = available;
    m_masksRow->setVisible(m_fill->isChecked() && available);
}

void AdvancedUploadOptionsView::SetARHologramAvailable(bool available)
{
    m_hologramRow->setVisible(available);
    // A separate flag is needed because isVisible is false for a child of a closed dialog, and the
    // setters also run before the dialog opens.
    m_hologramRowShown = available;
    FitToScreen();
}

// Source 1 selects the user's masks; any other value selects those of the imported files, and
// GetMaskSource then returns 0.
void AdvancedUploadOptionsView::SetMaskSource(int source)
{
    m_userMasks->SetChecked(source == 1);
    // Called directly so that the labels match even if the switch already had this state.
    EmphasizeMaskSource(source == 1);
}

int AdvancedUploadOptionsView::GetMaskSource() const
{
    return m_userMasks->isChecked() ? 1 : 0;
}

// Makes the label of the active source heavier than the other. Both fonts derive from
// m_userMasksLabel, so the two labels also end up with the same family and size.
void AdvancedUploadOptionsView::EmphasizeMaskSource(bool userMasks)
{
    QFont strong = m_userMasksLabel->font();
    strong.setWeight(63);
    QFont normal = strong;
    normal.setWeight(50);
    m_userMasksLabel->setFont(userMasks ? strong : normal);
    m_sourceMasks->setFont(userMasks ? normal : strong);
}
