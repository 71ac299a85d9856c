/*
 * Builds the size form and keeps the preset list, the two fields and the error line in step. Row 0
 * of the list is Custom, and a row n above it reads m_presetSizes[n - 1]. A keystroke sets
 * m_widthSide, then Validate checks both fields and may lower the side not being edited, the
 * result goes into m_customSize, and the list moves to Custom. Picking a row fills the fields and
 * validates once for each side. SetLimits has to come first, then the presets, then SetCustomSize,
 * since each reads what the earlier ones stored.
 */
#include "widgets/dimensions/VexaDimensionsWidget.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/icons/FocusRects.h"
#include "widgets/style/InvalidMark.h"
#include "widgets/style/StyleAppliers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegExp>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace {

// Translation context of the form's fixed texts; a text with no entry under this name is shown as
// written in the code. "Custom" and the messages whose keys start with # go through
// TranslatorStatus::Tr instead.
const char* const kContext = "VexaDimensions";

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

// An empty or unreadable field counts as 0.
int FieldValue(const QLineEdit* field)
{
    return field->text().toInt();
}

// Object names of one side's column.
struct SideNames
{
    const char* column;
    const char* title;
    const char* frame;
    const char* row;
    const char* field;
    const char* unit;
};

// A titled "<field> px" frame of one side.
QVBoxLayout* SideColumn(QWidget* parent, const SideNames& names, const QString& titleText, QLabel*& title,
                        QFrame*& frame, QLineEdit*& field, QLabel*& unit)
{
    // Has no parent here; the grid takes ownership when the caller passes the returned column to
    // addLayout.
    auto* column = new QVBoxLayout();
    column->setObjectName(QLatin1String(names.column));
    column->setSpacing(11);
    title = new QLabel(titleText, parent);
    title->setObjectName(QLatin1String(names.title));
    column->addWidget(title);
    frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(names.frame));
    frame->setMinimumHeight(43);
    auto* row = new QHBoxLayout(frame);
    row->setObjectName(QLatin1String(names.row));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 15, 0);
    field = new QLineEdit(frame);
    field->setObjectName(QLatin1String(names.field));
    // The surrounding frame is the visible border, and it is also what Validate marks, so the
    // field draws none of its own.
    field->setFrame(false);
    field->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(field);
    unit = new QLabel(Tr("px"), frame);
    unit->setObjectName(QLatin1String(names.unit));
    row->addWidget(unit);
    column->addWidget(frame);
    return column;
}

} // namespace

VexaDimensionsWidget::VexaDimensionsWidget(QWidget* parent)
    : QFrame(parent)
{
    // Has to run first: every later step dereferences the widgets created here.
    BuildForm();
    ConnectSignals();
    ApplyStyle();
    InsertCustomRow();
    SetupValidators();
    DisableFocusRects(this);
}

VexaDimensionsWidget::~VexaDimensionsWidget()
{
    // A focused field reports editingFinished while QWidget destroys it,
    // when this object is no longer a dimensions widget.
    m_txtWidth->disconnect(this);
    m_txtHeight->disconnect(this);
}

void VexaDimensionsWidget::BuildForm()
{
    setObjectName(QStringLiteral("VexaDimensions"));
    setWindowTitle(Tr("Form"));
    resize(364, 99);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(7);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* presetColumn = new QVBoxLayout();
    presetColumn->setObjectName(QStringLiteral("vlDimention"));
    presetColumn->setSpacing(11);
    presetColumn->setSizeConstraint(QLayout::SetFixedSize);
    m_lblDimension = new QLabel(Tr("Video dimensions"), this);
    m_lblDimension->setObjectName(QStringLiteral("lblDimension"));
    QFont bold = m_lblDimension->font();
    bold.setBold(true);
    bold.setWeight(75);
    m_lblDimension->setFont(bold);
    presetColumn->addWidget(m_lblDimension);
    m_cmbDimensions = new vexawidgets::ComboBox(this);
    m_cmbDimensions->setObjectName(QStringLiteral("cmbDimensions"));
    m_cmbDimensions->setMinimumSize(0, 44);
    m_cmbDimensions->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    presetColumn->addWidget(m_cmbDimensions);
    grid->addLayout(presetColumn, 0, 0);

    const SideNames widthNames{"vlWidth", "lblWidth", "frWidth", "horizontalLayout_6", "txtWidth", "lblPxWidth"};
    const SideNames heightNames{"vlHeight", "lblHeight", "frHeight", "horizontalLayout_5", "txtHeight", "lblPxHeight"};
    grid->addLayout(SideColumn(this, widthNames, Tr("Width"), m_lblWidth, m_frWidth, m_txtWidth, m_lblPxWidth), 0, 1);
    grid->addLayout(SideColumn(this, heightNames, Tr("Height"), m_lblHeight, m_frHeight, m_txtHeight, m_lblPxHeight),
                    0, 2);

    m_chBResize = new QCheckBox(Tr("Resize to fit into resolution"), this);
    m_chBResize->setObjectName(QStringLiteral("chBResize"));
    grid->addWidget(m_chBResize, 1, 0);
    m_labelErrorMessage = new QLabel(this);
    m_labelErrorMessage->setObjectName(QStringLiteral("labelErrorMessage"));
    m_labelErrorMessage->setWordWrap(true);
    // Shares the second row with the check box and spans the width and height columns, so a
    // message stands right under the fields it speaks of.
    grid->addWidget(m_labelErrorMessage, 1, 1, 1, 2);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
}

void VexaDimensionsWidget::ConnectSignals()
{
    // Each field's side flag is set before its edit is handled.
    connect(m_cmbDimensions, QOverload<int>::of(&QComboBox::activated), this,
            &VexaDimensionsWidget::OnComboBoxActivated);
    // textEdited fires for typing only, not for setText. That lets a preset, or the shrinking in
    // CheckSquareSize, write a field without being taken for a custom edit and without calling
    // back into Validate.
    connect(m_txtHeight, &QLineEdit::textEdited, this, &VexaDimensionsWidget::OnHeightChanging);
    connect(m_txtWidth, &QLineEdit::textEdited, this, &VexaDimensionsWidget::OnWidthChanging);
    connect(m_txtHeight, &QLineEdit::textEdited, this, &VexaDimensionsWidget::OnCustomDimensionEdited);
    connect(m_txtWidth, &QLineEdit::textEdited, this, &VexaDimensionsWidget::OnCustomDimensionEdited);
    connect(m_txtHeight, &QLineEdit::editingFinished, this, &VexaDimensionsWidget::OnHeightChanged);
    connect(m_txtWidth, &QLineEdit::editingFinished, this, &VexaDimensionsWidget::OnWidthChanged);
}

void VexaDimensionsWidget::ApplyStyle()
{
    ApplyComboBoxStyle(m_cmbDimensions, true);
    ApplyWhiteLineEditStyle(m_txtWidth);
    ApplyWhiteLineEditStyle(m_txtHeight);
    ApplyWhiteLabelStyle(m_lblPxWidth);
    ApplyWhiteLabelStyle(m_lblPxHeight);
    ApplyWhiteFrameStyle(m_frWidth);
    ApplyWhiteFrameStyle(m_frHeight);
    // Room for two lines is reserved even while the label is empty, so the form does not jump when
    // a message comes or goes. The height is computed once, from the font the label has at this
    // point.
    m_labelErrorMessage->setFixedHeight(2 * QFontMetrics(m_labelErrorMessage->font()).lineSpacing());
}

void VexaDimensionsWidget::InsertCustomRow()
{
    // Inserted during construction, before a caller can append presets, which is what gives Custom
    // row 0 and shifts each preset by one.
    m_cmbDimensions->insertItem(0, TranslatorStatus::Tr(QStringLiteral("Custom")));
}

void VexaDimensionsWidget::SetupValidators()
{
    for (QLineEdit* field : {m_txtWidth, m_txtHeight}) {
        // The pattern also accepts an empty text, so a field can be cleared while typing;
        // CheckField reports that case. Four digits at most keep the value well inside int.
        field->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]*"), Qt::CaseSensitive, QRegExp::RegExp),
                                                 field));
        field->setMaxLength(4);
    }
}

void VexaDimensionsWidget::SetTitle(const QString& title)
{
    m_lblDimension->setText(title);
}

void VexaDimensionsWidget::SetLimits(const DimensionLimits& limits)
{
    // Neither the fields nor presets added earlier are checked again; new limits take effect at
    // the next Validate or SetPresets.
    m_limits = limits;
}

void VexaDimensionsWidget::SetPresets(const DimensionPresets& presets)
{
    for (const DimensionPreset& preset : presets.presets) {
        m_cmbDimensions->addItem(preset.displayName);
        // The minimums are applied as they stand now, so a later SetLimits does not raise these
        // sizes. With a minimum width of 16, a preset of 0 x 720 is kept as 16 x 720.
        m_presetSizes.emplace_back(std::max(preset.width, m_limits.minWidth),
                                   std::max(preset.height, m_limits.minHeight));
    }
    // Turns a preset index into a list row: index 2 becomes row 3, because Custom takes row 0. An
    // index of -1 gives row 0, which means no default preset.
    m_defaultRow = presets.defaultIndex + 1;
}

// Expects a list that holds only the Custom row: new rows go to the end, while sizes are looked up
// by row number from the start. The sizes are taken as given, without being raised to the
// minimums.
void VexaDimensionsWidget::SetPresetSizes(const std::vector<QSize>& sizes)
{
    m_presetSizes = sizes;
    SelectPreset(0);
    for (const QSize& size : sizes)
        m_cmbDimensions->addItem(QString::number(size.width()) + QStringLiteral(" x ") + QString::number(size.height()));
}

QSize VexaDimensionsWidget::DefaultPresetSize() const
{
    const int index = m_defaultRow - 1;
    if (index >= 0 && index < static_cast<int>(m_presetSizes.size()))
        return m_presetSizes[static_cast<size_t>(index)];
    return QSize(m_limits.minWidth, m_limits.minHeight);
}

void VexaDimensionsWidget::SetCustomSize(const QSize& size)
{
    // One side above its minimum is enough. With both minimums at 1, a stored 0 x 0 or 1 x 1
    // counts as nothing stored and the default preset is used, while 1 x 500 is kept.
    const bool stored = size.width() > m_limits.minWidth || size.height() > m_limits.minHeight;
    m_customSize = stored ? size : DefaultPresetSize();
    SetWidthValue(m_customSize.width());
    SetHeightValue(m_customSize.height());
}

void VexaDimensionsWidget::SelectDefaultPreset()
{
    SelectPreset(m_defaultRow);
}

void VexaDimensionsWidget::SelectPreset(int row)
{
    // With five rows, 9 becomes 4 and -1 becomes 0.
    row = std::max(0, std::min(row, m_cmbDimensions->count() - 1));
    // Row 0 leaves the fields alone. OnCustomDimensionEdited depends on this: filling them from
    // m_customSize would overwrite the text while the user is still typing.
    if (row != 0)
        ApplyPreset(row);
    m_cmbDimensions->setCurrentIndex(row);
}

// Only writes the fields; a caller that needs the size checked runs Validate afterwards, as
// OnComboBoxActivated does. Row 0 brings back the last custom size, and a row without a stored
// size gives 1 x 1.
void VexaDimensionsWidget::ApplyPreset(int row)
{
    QSize size(1, 1);
    if (row == 0)
        size = m_customSize;
    else if (row >= 1 && row <= static_cast<int>(m_presetSizes.size()))
        size = m_presetSizes[static_cast<size_t>(row - 1)];
    SetWidthValue(size.width());
    SetHeightValue(size.height());
}

QSize VexaDimensionsWidget::GetSizeFromFields() const
{
    return QSize(FieldValue(m_txtWidth), FieldValue(m_txtHeight));
}

int VexaDimensionsWidget::GetPresetIndex() const
{
    return m_cmbDimensions->currentIndex();
}

// The check state is only held for the caller; it has no part in the checks or the sizes.
bool VexaDimensionsWidget::IsResizeChecked() const
{
    return m_chBResize->isChecked();
}

void VexaDimensionsWidget::SetResizeChecked(bool checked)
{
    m_chBResize->setChecked(checked);
}

void VexaDimensionsWidget::SetWidthValue(int value)
{
    m_txtWidth->setText(QString::number(value));
}

void VexaDimensionsWidget::SetHeightValue(int value)
{
    m_txtHeight->setText(QString::number(value));
}

QSize VexaDimensionsWidget::TypedSizeOrDefault() const
{
    const QSize typed = GetSizeFromFields();
    // A side of 0 or 1 counts as not filled in yet, and then both sides are replaced: 1920 x 1
    // gives the default preset, not 1920 with another height.
    return typed.width() > 1 && typed.height() > 1 ? typed : DefaultPresetSize();
}

void VexaDimensionsWidget::UpdateCustomSize()
{
    m_customSize = TypedSizeOrDefault();
}

// Returns an empty string for a value in range. An empty field reads as 0, so the "too small" test
// leaves it out and it gets the "invalid" message instead.
QString VexaDimensionsWidget::CheckField(int minimum, int maximum, const QLineEdit* field) const
{
    const QString text = field->text();
    const int value = FieldValue(field);
    QString key;
    int limit = 0;
    if (value > maximum) {
        key = QStringLiteral("#SizeValueTooLarge");
        limit = maximum;
    }
    if (value < minimum && !text.isEmpty()) {
        key = QStringLiteral("#SizeValueTooSmall");
        limit = minimum;
    }
    if (text.isEmpty())
        key = QStringLiteral("#SizeValueInvalid");
    if (key.isEmpty())
        return QString();
    QString message = TranslatorStatus::Tr(key);
    if (limit > 0)
        return message.replace(QStringLiteral("%1"), QString::number(limit));
    // No limit to name, as for an empty field. The placeholder is removed together with its
    // following space first, so that no double space stays in the sentence.
    return message.remove(QStringLiteral("%1 ")).remove(QStringLiteral("%1"));
}

QString VexaDimensionsWidget::CheckSquareSize()
{
    if (m_txtWidth->text().isEmpty() || m_txtHeight->text().isEmpty())
        return QString();
    const qint64 w = FieldValue(m_txtWidth);
    const qint64 h = FieldValue(m_txtHeight);
    const qint64 maxPixels = m_limits.maxPixelCount;
    bool shrunk = false;
    // The side being edited is kept and the other one gives way. With 8294400 pixels allowed,
    // typing width 4000 beside height 2160 makes 8640000, so the height becomes 8294400 / 4000 =
    // 2073; rounding down keeps the product within the limit.
    if (m_widthSide) {
        if (w >= m_limits.minWidth && w <= m_limits.maxWidth && w * h > maxPixels) {
            SetHeightValue(static_cast<int>(maxPixels / w));
            shrunk = true;
        }
    } else if (h >= m_limits.minHeight && h <= m_limits.maxHeight && w * h > maxPixels) {
        SetWidthValue(static_cast<int>(maxPixels / h));
        shrunk = true;
    }
    if (!shrunk)
        return QString();
    return TranslatorStatus::Tr(QStringLiteral("#SquareSizeMessage"))
        .replace(QStringLiteral("%1"), QString::number(m_limits.largestSquareSide));
}

// The side being edited is reported first when both are wrong. The return value is what
// BlockExport carries, so true means that export may go ahead.
bool VexaDimensionsWidget::Validate()
{
    const QString widthMessage = CheckField(m_limits.minWidth, m_limits.maxWidth, m_txtWidth);
    if (m_widthSide) {
        if (!widthMessage.isEmpty()) {
            MarkInvalid(m_frWidth);
            m_labelErrorMessage->setText(widthMessage);
            return false;
        }
        // While the height is edited, a width problem is not marked, but a mark left from before
        // is removed once the width is valid.
        ClearInvalidMark(m_frWidth);
    } else if (widthMessage.isEmpty()) {
        ClearInvalidMark(m_frWidth);
    }
    const QString heightMessage = CheckField(m_limits.minHeight, m_limits.maxHeight, m_txtHeight);
    if (!heightMessage.isEmpty()) {
        MarkInvalid(m_frHeight);
        m_labelErrorMessage->setText(heightMessage);
        return false;
    }
    ClearInvalidMark(m_frHeight);
    // Reached with a width message only while the height is the edited side. The height is fine by
    // now, so the width problem is shown and still blocks export.
    if (!widthMessage.isEmpty()) {
        m_labelErrorMessage->setText(widthMessage);
        return false;
    }
    m_labelErrorMessage->clear();
    // Runs only when both fields are in range. A message here tells of a size already corrected,
    // so the result stays true.
    const QString squareMessage = CheckSquareSize();
    if (!squareMessage.isEmpty())
        m_labelErrorMessage->setText(squareMessage);
    return true;
}

void VexaDimensionsWidget::OnComboBoxActivated(int row)
{
    ApplyPreset(row);
    // Both fields changed at once, and one pass marks only the edited side's frame for certain.
    // The width pass comes first; the height pass then decides the final text and the last
    // BlockExport value.
    m_widthSide = true;
    emit BlockExport(Validate());
    m_widthSide = false;
    emit BlockExport(Validate());
}

void VexaDimensionsWidget::OnCustomDimensionEdited()
{
    emit BlockExport(Validate());
    // Read after Validate, so a side it has just lowered is stored with its new value.
    m_customSize = TypedSizeOrDefault();
    SelectPreset(0);
}

void VexaDimensionsWidget::OnWidthChanging()
{
    m_widthSide = true;
}

void VexaDimensionsWidget::OnHeightChanging()
{
    m_widthSide = false;
}

// Leaving a field changes nothing shown or reported: every keystroke has
// been checked already.
void VexaDimensionsWidget::OnWidthChanged()
{
}

void VexaDimensionsWidget::OnHeightChanged()
{
}
