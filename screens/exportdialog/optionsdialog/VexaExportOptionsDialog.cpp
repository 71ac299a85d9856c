/*
 * Runs the options dialog for exporting or rebuilding a mesh and writes each choice straight into
 * an ExportOptions record that the caller may share. Both Exec methods first load the controls
 * from the record, then apply the caller's control states, and only then show the dialog. While it
 * is open, the click handlers change the record at once, so rejecting the dialog does not restore
 * earlier values here. The vertex budget slider is the special case: it reports changes made by
 * code too, so loading it also writes to the record.
 */
#include "screens/exportdialog/optionsdialog/VexaExportOptionsDialog.h"

#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/style/StyleAppliers.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QToolButton>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using States = ExportOptionsControlStates;

// Slider values are int while the budget is handled as 64 bits. A budget of 3000000000 becomes
// 2147483647 instead of wrapping to a negative number.
int ClampToInt(int64_t value)
{
    return static_cast<int>(std::max<int64_t>(std::numeric_limits<int>::min(),
                                              std::min<int64_t>(value, std::numeric_limits<int>::max())));
}

// An auto-exclusive button refuses to be unchecked while it is the checked
// one of its row, so a value outside the row's set would leave the last
// choice showing; the exclusivity is lifted for that one change.
void SetChecked(QAbstractButton* button, bool checked)
{
    if (!checked && button->isChecked() && button->autoExclusive()) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
        return;
    }
    button->setChecked(checked);
}

// The button at `index` checked, the others not; an index outside the row
// leaves every button unchecked.
void CheckRow(const std::vector<QAbstractButton*>& row, int index)
{
    for (int i = 0; i < static_cast<int>(row.size()); ++i)
        if (i != index)
            SetChecked(row[i], false);
    if (index >= 0 && index < static_cast<int>(row.size()))
        SetChecked(row[index], true);
}

// A control: shown and enabled, hidden, or shown but disabled.
void ApplyToControl(QWidget* widget, int32_t state)
{
    switch (state) {
    case States::kShown:
        widget->setVisible(true);
        widget->setEnabled(true);
        break;
    case States::kHidden:
        widget->setVisible(false);
        break;
    case States::kDisabled:
        widget->setVisible(true);
        widget->setEnabled(false);
        break;
    // An unknown state leaves the control as it was, and hiding a control does not change whether
    // it is enabled.
    default:
        break;
    }
}

// A row's label frame is only ever shown or hidden.
void ApplyToLabel(QWidget* label, int32_t state)
{
    if (state == States::kShown || state == States::kDisabled)
        label->setVisible(true);
    else if (state == States::kHidden)
        label->setVisible(false);
}

void ApplyToRow(QWidget* label, QWidget* selector, int32_t state)
{
    ApplyToLabel(label, state);
    ApplyToControl(selector, state);
}

} // namespace

// The record is shared, not copied, so the caller sees each edit; a null pointer gets a fresh
// record with the defaults. The snapshot keeps the values from construction and is read from
// m_options, because the argument has been moved from by then. m_options must therefore be
// declared before m_snapshot.
VexaExportOptionsDialog::VexaExportOptionsDialog(QWidget* parent, std::shared_ptr<ExportOptions> options)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
    , m_options(options ? std::move(options) : std::make_shared<ExportOptions>())
    , m_snapshot(std::make_unique<ExportOptions>(*m_options))
{
    m_ui.SetupUi(this);
    SetContent(m_ui.mainWidget);
    // Every show fits the dialog afresh; the form's size is where it starts.
    SetPreferredSize(QSize(594, 731));
    ConnectControls();
}

VexaExportOptionsDialog::~VexaExportOptionsDialog() = default;

// Buttons and the check box are connected through clicked, which only a click sends, so
// LoadControls can set them silently. The slider uses valueChanged, which setValue and setRange
// can trigger as well; LoadControls has to allow for that.
void VexaExportOptionsDialog::ConnectControls()
{
    const std::pair<QToolButton*, void (VexaExportOptionsDialog::*)()> clicks[] = {
        {m_ui.btnStl, &VexaExportOptionsDialog::OnClickStl},
        {m_ui.btnWrl, &VexaExportOptionsDialog::OnClickWrl},
        {m_ui.btnObj, &VexaExportOptionsDialog::OnClickObj},
        {m_ui.btnVeryLow, &VexaExportOptionsDialog::OnClickVeryLow},
        {m_ui.btnLow, &VexaExportOptionsDialog::OnClickLow},
        {m_ui.btnMiddle, &VexaExportOptionsDialog::OnClickMiddle},
        {m_ui.btnHigh, &VexaExportOptionsDialog::OnClickHigh},
        {m_ui.btnVeryHigh, &VexaExportOptionsDialog::OnClickVeryHigh},
        {m_ui.btnRetex, &VexaExportOptionsDialog::OnClickRetex},
        {m_ui.btn2K, &VexaExportOptionsDialog::OnClick2K},
        {m_ui.btn4K, &VexaExportOptionsDialog::OnClick4K},
        {m_ui.btn8K, &VexaExportOptionsDialog::OnClick8K},
        {m_ui.btnNormalQuality, &VexaExportOptionsDialog::OnClickTextureQuality},
        {m_ui.btnHighQuality, &VexaExportOptionsDialog::OnClickTextureQuality},
        {m_ui.btnUltraQuality, &VexaExportOptionsDialog::OnClickTextureQuality},
        {m_ui.btnTextureAligmentOn, &VexaExportOptionsDialog::OnClickTextureAligmentOn},
        {m_ui.btnTextureAligmentOff, &VexaExportOptionsDialog::OnClickTextureAligmentOff},
        {m_ui.btnPedestalOn, &VexaExportOptionsDialog::OnClickPedestalOn},
        {m_ui.btnPedestalOff, &VexaExportOptionsDialog::OnClickPedestalOff},
        {m_ui.btnTextureDenoisingOn, &VexaExportOptionsDialog::OnClickTextureDenoisingOn},
        {m_ui.btnTextureDenoisingOff, &VexaExportOptionsDialog::OnClickTextureDenoisingOff},
    };
    for (const auto& click : clicks)
        connect(click.first, &QToolButton::clicked, this, click.second);
    connect(m_ui.checkFitInTextureSize, &QCheckBox::clicked, this, &VexaExportOptionsDialog::OnCheckFitInTextureSize);
    connect(m_ui.sliderVertexBudget, &QSlider::valueChanged, this, &VexaExportOptionsDialog::OnVertexBudgetValueChanged);
    connect(m_ui.sliderVertexBudget, &QSlider::sliderReleased, this,
            &VexaExportOptionsDialog::OnVertexBudgetSliderReleased);
    connect(m_ui.btnYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui.btnNo, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui.btnCut, &QPushButton::clicked, this, &VexaExportOptionsDialog::OnClickTurntableCut);
}

bool VexaExportOptionsDialog::ExecForExport(const ExportOptionsControlStates& states)
{
    // Shown first so that widgets left hidden by an earlier run come back; ApplyControlStates may
    // then hide some of them again.
    for (QWidget* widget : {static_cast<QWidget*>(m_ui.frameFormatLabel), static_cast<QWidget*>(m_ui.frameFormat),
                            static_cast<QWidget*>(m_ui.frameTextureSizeLabel),
                            static_cast<QWidget*>(m_ui.frameTextureSize),
                            static_cast<QWidget*>(m_ui.frameFitInTextureSize), static_cast<QWidget*>(m_ui.mainWidget)})
        widget->setVisible(true);
    m_ui.btnRetex->setVisible(false);
    LoadControls();
    ApplyControlStates(states);
    m_ui.btnYes->setText(TranslatorButton::Tr(QStringLiteral("export")));
    m_ui.btnNo->setText(TranslatorButton::Tr(QStringLiteral("back")));
    show();
    // A rejected dialog gives 0, so true means that the user confirmed. The same holds for
    // ExecForRebuild.
    return exec() != 0;
}

bool VexaExportOptionsDialog::ExecForRebuild(const ExportOptionsControlStates& states)
{
    LoadControls();
    ApplyControlStates(states);
    m_ui.btnYes->setText(TranslatorButton::Tr(QStringLiteral("rebuild")));
    m_ui.btnNo->setText(TranslatorButton::Tr(QStringLiteral("back")));
    // The dialog must be on screen before PlaceRecommendedMark runs, since the mark is placed from
    // the slider's real width.
    show();
    if (states.entries[States::kPresentationEntry] != States::kRemeshingPresentation) {
        m_ui.frRecommended->setVisible(false);
    } else {
        m_remeshingPresentation = true;
        setWindowTitle(TranslatorMessage::Tr(QStringLiteral("Remeshing")));
        QMargins margins = m_ui.frameVertexBudget->layout()->contentsMargins();
        margins.setBottom(5);
        m_ui.frameVertexBudget->layout()->setContentsMargins(margins);
        m_ui.frRecommended->setVisible(true);
        PlaceRecommendedMark();
    }
    return exec() != 0;
}

// Brings every control in line with the record. It must run before ApplyControlStates, which looks
// at the checked detail button.
void VexaExportOptionsDialog::LoadControls()
{
    const ExportOptions& o = *m_options;
    CheckRow({m_ui.btnStl, m_ui.btnWrl, m_ui.btnObj}, o.GetFormat());
    // The five buttons stand for details 5 to 9, so a detail of 7 gives index 2, the middle one.
    CheckRow({m_ui.btnVeryLow, m_ui.btnLow, m_ui.btnMiddle, m_ui.btnHigh, m_ui.btnVeryHigh}, o.GetMeshDetail() - 5);
    SetChecked(m_ui.btnRetex, o.GetRetexture());
    const int32_t size = o.GetTextureSize();
    CheckRow({m_ui.btn2K, m_ui.btn4K, m_ui.btn8K}, size == 2048 ? 0 : size == 4096 ? 1 : size == 8192 ? 2 : -1);
    CheckRow({m_ui.btnNormalQuality, m_ui.btnHighQuality, m_ui.btnUltraQuality}, o.GetTextureQuality());
    CheckRow({m_ui.btnPedestalOn, m_ui.btnPedestalOff}, o.GetPedestal() ? 0 : 1);
    CheckRow({m_ui.btnTextureAligmentOn, m_ui.btnTextureAligmentOff}, o.GetTextureAlignment() ? 0 : 1);
    CheckRow({m_ui.btnTextureDenoisingOn, m_ui.btnTextureDenoisingOff}, o.GetTextureDenoising() ? 0 : 1);
    m_ui.checkFitInTextureSize->setChecked(o.GetFitInTextureSize());
    m_rememberedFit = o.GetFitInTextureSize();

    // Negative values are repaired before the slider sees them. The budget is then copied, because
    // setting the range or value can call OnVertexBudgetValueChanged, which overwrites the stored
    // budget. With 50250 stored and a step of 1000, moving the slider to 50250 stores 50000, while
    // the final ShowBudget puts 50250 back on the label.
    RepairBudget();
    const int64_t budget = m_options->GetVertexBudget();
    const int step = ClampToInt(m_options->GetVertexBudgetStep());
    // Connected already: each value the slider takes on the way is stored
    // rounded to the step, while the label keeps the budget as read.
    m_ui.sliderVertexBudget->setRange(ClampToInt(m_options->GetVertexBudgetMin()),
                                      ClampToInt(m_options->GetVertexBudgetMax()));
    m_ui.sliderVertexBudget->setSingleStep(step);
    m_ui.sliderVertexBudget->setPageStep(step);
    m_ui.sliderVertexBudget->setValue(ClampToInt(budget));
    ReserveBudgetWidth(budget);
    ShowBudget(budget);
}

// Raises negative numbers to 0 and checks nothing else: the minimum, maximum and budget are not
// compared with one another.
void VexaExportOptionsDialog::RepairBudget()
{
    ExportOptions& o = *m_options;
    if (o.GetVertexBudgetMax() < 0)
        o.SetVertexBudgetMax(0);
    if (o.GetVertexBudgetMin() < 0)
        o.SetVertexBudgetMin(0);
    if (o.GetVertexBudget() < 0)
        o.SetVertexBudget(0);
    if (o.GetVertexBudgetStep() < 0)
        o.SetVertexBudgetStep(0);
}

// Entries 0 to 14 address single buttons, in the order of the array below. Entry 15 sets both
// alignment buttons and their row, entry 19 also covers the fit check box, and entry 23 sets the
// cut button.
void VexaExportOptionsDialog::ApplyControlStates(const ExportOptionsControlStates& states)
{
    const auto& s = states.entries;
    QWidget* const single[] = {m_ui.btnStl,           m_ui.btnWrl,         m_ui.btnObj,         m_ui.btnVeryLow,
                               m_ui.btnLow,           m_ui.btnMiddle,      m_ui.btnHigh,        m_ui.btnVeryHigh,
                               m_ui.btnRetex,         m_ui.btn2K,          m_ui.btn4K,          m_ui.btn8K,
                               m_ui.btnNormalQuality, m_ui.btnHighQuality, m_ui.btnUltraQuality};
    for (int entry = 0; entry < 15; ++entry)
        ApplyToControl(single[entry], s[entry]);
    ApplyToControl(m_ui.btnTextureAligmentOn, s[15]);
    ApplyToControl(m_ui.btnTextureAligmentOff, s[15]);
    ApplyToRow(m_ui.frameTextureAligmentLabel, m_ui.frameTextureAligment, s[15]);
    ApplyToRow(m_ui.frameTextureDenoisingLabel, m_ui.frameTextureDenoising, s[16]);
    ApplyToRow(m_ui.framePedestalLabel, m_ui.framePedestal, s[17]);
    ApplyToRow(m_ui.frameTextureQualityLabel, m_ui.frameTextureQuality, s[18]);
    ApplyToRow(m_ui.frameTextureSizeLabel, m_ui.frameTextureSize, s[19]);
    ApplyToControl(m_ui.frameFitInTextureSize, s[19]);
    ApplyToRow(m_ui.frameMeshDetailsLabel, m_ui.frameMeshDetails, s[20]);
    ApplyToRow(m_ui.frameFormatLabel, m_ui.frameFormat, s[21]);
    ApplyToRow(m_ui.frameVertexBudgetLabel, m_ui.frameVertexBudget, s[22]);
    ApplyToControl(m_ui.btnCut, s[23]);

    // The lowest detail is not offered: a record that asks for it gets the
    // next one up, so the row never opens without a choice.
    if (m_ui.btnVeryLow->isHidden() && m_ui.btnVeryLow->isChecked()) {
        m_options->SetMeshDetail(6);
        m_ui.btnLow->setChecked(true);
    }
    // Overrides entry 8, so the button stays hidden whatever the caller asked for.
    m_ui.btnRetex->setVisible(false);
}

// Shifts the mark along the slider by sharing 100 parts of stretch between the spacer in front and
// the item behind it. When no useful shift exists, the spacer is removed for good, and later calls
// find none and change nothing.
void VexaExportOptionsDialog::PlaceRecommendedMark()
{
    const auto removeSpacer = [this] {
        if (!m_ui.recommendedSpacer)
            return;
        // removeItem hands the spacer back without deleting it. Clearing the pointer keeps a later
        // call from touching it again.
        m_ui.recommendedLayout->removeItem(m_ui.recommendedSpacer);
        delete m_ui.recommendedSpacer;
        m_ui.recommendedSpacer = nullptr;
    };
    const QSlider* slider = m_ui.sliderVertexBudget;
    // Equal ends would divide by zero below.
    if (slider->maximum() == slider->minimum() || !m_ui.recommendedSpacer) {
        removeSpacer();
        return;
    }
    const float width = static_cast<float>(slider->width());
    const float value = static_cast<float>(slider->value());
    const float minimum = static_cast<float>(slider->minimum());
    const float maximum = static_cast<float>(slider->maximum());
    const float charWidth = static_cast<float>(QFontMetrics(font()).averageCharWidth());
    const float textLength = static_cast<float>(m_ui.lblRecommended->text().length());
    // The label starts half its text before the budget's position, so the
    // mark stands centred over it.
    const float x = width > 0.0f
                        ? (width * (value - minimum) / (maximum - minimum) - charWidth * (textLength - 2.0f) * 0.5f)
                              * 100.0f / width
                        : 0.0f;
    if (x > 0.0f) {
        m_ui.recommendedLayout->setStretch(0, static_cast<int>(x));
        m_ui.recommendedLayout->setStretch(1, static_cast<int>(100.0f - x));
    } else {
        removeSpacer();
    }
}

// Takes the number as text so that ReserveBudgetWidth can measure strings such as "000000", which
// a number could not produce.
QString VexaExportOptionsDialog::BudgetText(const QString& number)
{
    return QStringLiteral("%1 %2").arg(number, TranslatorButton::Tr(QStringLiteral("vertices")));
}

void VexaExportOptionsDialog::ShowBudget(int64_t budget)
{
    m_ui.vertexBudgetValue->setText(BudgetText(QString::number(budget)));
}

// Fixes a minimum width so that the label does not change size while the slider moves. For a
// budget of 50000 and a maximum of 150000 it measures six digits, from "000000" to "999999", each
// with the unit.
void VexaExportOptionsDialog::ReserveBudgetWidth(int64_t budget)
{
    // The label shows the budget as read, which may lie above the slider's
    // end; any number of as many digits fits once the widest digit does.
    const int digits = static_cast<int>(
        std::max(QString::number(budget).size(), QString::number(m_ui.sliderVertexBudget->maximum()).size()));
    // Applies the style first, so that the font measured is the one the label is drawn with.
    m_ui.vertexBudgetValue->ensurePolished();
    const QFontMetrics metrics(m_ui.vertexBudgetValue->font());
    int widest = 0;
    for (QChar digit = QLatin1Char('0'); digit <= QLatin1Char('9'); digit = QChar(digit.unicode() + 1))
        widest = std::max(widest, metrics.horizontalAdvance(BudgetText(QString(digits, digit))));
    const QMargins margins = m_ui.vertexBudgetValue->contentsMargins();
    m_ui.vertexBudgetValue->setMinimumWidth(widest + margins.left() + margins.right()
                                            + 2 * m_ui.vertexBudgetValue->margin());
}

void VexaExportOptionsDialog::ApplyStyle()
{
    AppendStyleSheet(m_ui.mainWidget,
                     QStringLiteral("QToolButton {padding: %1px;}").arg(Settings::Sizes().ExportToolBtnPadding));
}

// In the remeshing presentation each step gets 4 pixels of slider: (150000 - 3000) / 1000 * 4
// gives a minimum width of 588. This has to be set before the base class fits the dialog, or the
// fit would not take it into account.
void VexaExportOptionsDialog::FitToScreen()
{
    const QSlider* slider = m_ui.sliderVertexBudget;
    // A step of 0 rounds nothing and asks for no width.
    if (m_remeshingPresentation && slider->singleStep() > 0)
        m_ui.sliderVertexBudget->setMinimumWidth(static_cast<int>(
            static_cast<float>(slider->maximum() - slider->minimum()) / static_cast<float>(slider->singleStep())
            * 4.0f));
    IVexaDialogWidget::FitToScreen();
}

// Switches the fit option on and locks it for formats other than OBJ. m_rememberedFit is left
// alone so that OnClickObj can bring the user's own choice back. The record is set explicitly,
// because setChecked does not trigger OnCheckFitInTextureSize.
void VexaExportOptionsDialog::ForceFitInTextureSize(int32_t format)
{
    m_options->SetFormat(format);
    m_ui.checkFitInTextureSize->setChecked(true);
    m_ui.checkFitInTextureSize->setEnabled(false);
    m_options->SetFitInTextureSize(true);
}

void VexaExportOptionsDialog::OnClickStl() { ForceFitInTextureSize(ExportOptions::kStl); }
void VexaExportOptionsDialog::OnClickWrl() { ForceFitInTextureSize(ExportOptions::kWrl); }

// If the fit was off under OBJ, a click on STL turns it on and locks it, and a click on OBJ turns
// it off again and unlocks it.
void VexaExportOptionsDialog::OnClickObj()
{
    m_options->SetFormat(ExportOptions::kObj);
    m_ui.checkFitInTextureSize->setChecked(m_rememberedFit);
    m_ui.checkFitInTextureSize->setEnabled(true);
    m_options->SetFitInTextureSize(m_ui.checkFitInTextureSize->isChecked());
    m_rememberedFit = m_ui.checkFitInTextureSize->isChecked();
}

void VexaExportOptionsDialog::OnCheckFitInTextureSize()
{
    m_options->SetFitInTextureSize(m_ui.checkFitInTextureSize->isChecked());
    // Only a choice made under OBJ is remembered, as that is the one OnClickObj restores.
    if (m_ui.btnObj->isChecked())
        m_rememberedFit = m_ui.checkFitInTextureSize->isChecked();
}

// Details 5, 6 and 7 also cancel retexturing; 8 and 9 leave that flag as it is.
void VexaExportOptionsDialog::OnClickVeryLow()
{
    m_options->SetMeshDetail(5);
    m_options->SetRetexture(false);
}

void VexaExportOptionsDialog::OnClickLow()
{
    m_options->SetMeshDetail(6);
    m_options->SetRetexture(false);
}

void VexaExportOptionsDialog::OnClickMiddle()
{
    m_options->SetMeshDetail(7);
    m_options->SetRetexture(false);
}

void VexaExportOptionsDialog::OnClickHigh() { m_options->SetMeshDetail(8); }
void VexaExportOptionsDialog::OnClickVeryHigh() { m_options->SetMeshDetail(9); }

void VexaExportOptionsDialog::OnClickRetex()
{
    m_options->SetRetexture(true);
    // Goes back to the detail the record had when the dialog was constructed, dropping any detail
    // chosen since.
    m_options->SetMeshDetail(m_snapshot->GetMeshDetail());
}

void VexaExportOptionsDialog::OnClick2K() { m_options->SetTextureSize(2048); }
void VexaExportOptionsDialog::OnClick4K() { m_options->SetTextureSize(4096); }
void VexaExportOptionsDialog::OnClick8K() { m_options->SetTextureSize(8192); }

// Serves all three quality buttons. The position in the array is the stored value, and the check
// state is already up to date when clicked arrives.
void VexaExportOptionsDialog::OnClickTextureQuality()
{
    const QAbstractButton* const buttons[] = {m_ui.btnNormalQuality, m_ui.btnHighQuality, m_ui.btnUltraQuality};
    for (int quality = 0; quality < 3; ++quality) {
        if (buttons[quality]->isChecked()) {
            m_options->SetTextureQuality(quality);
            return;
        }
    }
}

// The option is set after the message whatever its outcome. Opening the dialog with alignment
// already on shows no warning, since loading sends no click.
void VexaExportOptionsDialog::OnClickTextureAligmentOn()
{
    ShowTextureAlignmentWarning();
    m_options->SetTextureAlignment(true);
}

void VexaExportOptionsDialog::OnClickTextureAligmentOff() { m_options->SetTextureAlignment(false); }
void VexaExportOptionsDialog::OnClickPedestalOn() { m_options->SetPedestal(true); }
void VexaExportOptionsDialog::OnClickPedestalOff() { m_options->SetPedestal(false); }
void VexaExportOptionsDialog::OnClickTextureDenoisingOn() { m_options->SetTextureDenoising(true); }
void VexaExportOptionsDialog::OnClickTextureDenoisingOff() { m_options->SetTextureDenoising(false); }

// The signal goes out before the dialog closes. The Exec method then returns false, just as for
// the "back" button, so only the signal tells the two apart.
void VexaExportOptionsDialog::OnClickTurntableCut()
{
    emit TurntableCutSignal();
    reject();
}

void VexaExportOptionsDialog::ShowTextureAlignmentWarning()
{
    VexaMessageBox box(QString(), TranslatorMessage::Tr(QStringLiteral("#TextureAlignmentWarning")), nullptr);
    ExecMessageBox(&box);
}

// Integer division rounds down to a whole step: 50750 with a step of 1000 is stored and shown as
// 50000. A step of 0 skips the division and keeps the value. The slider itself is not moved to the
// rounded position.
void VexaExportOptionsDialog::OnVertexBudgetValueChanged(int value)
{
    const int32_t step = static_cast<int32_t>(ClampToInt(m_options->GetVertexBudgetStep()));
    const int32_t budget = step > 0 ? (value / step) * step : value;
    m_options->SetVertexBudget(budget);
    ShowBudget(budget);
}

// Covers a press and release that changes no value and so sends no valueChanged. A label still
// showing 50250 as read then changes to the rounded 50000.
void VexaExportOptionsDialog::OnVertexBudgetSliderReleased()
{
    OnVertexBudgetValueChanged(m_ui.sliderVertexBudget->value());
}
