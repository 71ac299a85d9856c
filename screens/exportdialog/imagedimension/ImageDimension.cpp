/*
 * Lets the user pick an image size from a list or type one, and keeps the list and the two number
 * fields in step. A choice in the list fills the fields, while typing updates the custom size and
 * moves the list to the matching entry. The fields are the single source of the result:
 * ExecAndGetSize reads them after the dialog closes. List entries are one ahead of m_presets,
 * because entry 0 stands for the custom size.
 */
#include "screens/exportdialog/imagedimension/ImageDimension.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/ButtonStyle.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char* const kCustomSizeKey = "CustomDimention";

QString Tr(const char* text)
{
    return QCoreApplication::translate("ImageDimensions", text);
}

// Hands the widget back so that it can be created, named and stored in one expression.
template <class Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A titled column: the title above the given widget.
QVBoxLayout* Column(QLabel* title, QWidget* below)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(11);
    column->addWidget(title);
    column->addWidget(below);
    return column;
}

// "<field> px" in a frame.
QFrame* SideFrame(QWidget* parent, const char* frameName, const char* fieldName, const char* unitName,
                  const QString& fieldStyle, QLineEdit*& field, QLabel*& unit)
{
    auto* frame = Named(new QFrame(parent), frameName);
    frame->setMinimumHeight(43);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 15, 0);
    row->setSpacing(0);
    field = Named(new QLineEdit(frame), fieldName);
    field->setStyleSheet(fieldStyle);
    // Four digits; the default hint would widen the dialog past its size.
    field->setFixedWidth(70);
    unit = Named(new QLabel(Tr("px"), frame), unitName);
    row->addWidget(field);
    row->addWidget(unit);
    return frame;
}

} // namespace

// The signals used here come from the user only: activated is not sent by setCurrentIndex, nor
// textEdited by setText. That is why the list and the fields can update each other without running
// in circles. "Custom" is inserted before any preset can be added, which gives it entry 0.
ImageDimension::ImageDimension(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    BuildForm();
    SetContent(m_frMain);

    connect(m_btnOk, &QPushButton::clicked, this, &ImageDimension::OnClickOk);
    connect(m_btnCancel, &QPushButton::clicked, this, &ImageDimension::OnClickCancel);
    connect(m_cmbDimensions, QOverload<int>::of(&QComboBox::activated), this, &ImageDimension::ComboBoxActivated);
    connect(m_txtWidth, &QLineEdit::textEdited, this, &ImageDimension::CustomDimentionEdited);
    connect(m_txtHeight, &QLineEdit::textEdited, this, &ImageDimension::CustomDimentionEdited);

    m_cmbDimensions->insertItem(0, TranslatorStatus::Tr(QStringLiteral("Custom")));
    LoadCustomSize();
}

ImageDimension::~ImageDimension() = default;

void ImageDimension::BuildForm()
{
    setObjectName(QStringLiteral("ImageDimensions"));
    resize(568, 185);
    // Kept at every show's fit, which otherwise shrinks the dialog to its hint.
    SetPreferredSize(QSize(568, 185));
    setWindowTitle(Tr("Image Dimensions"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_frMain = Named(new QFrame(this), "frMain");
    layout->addWidget(m_frMain);
    auto* mainLayout = new QVBoxLayout(m_frMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    m_frUp = Named(new QFrame(m_frMain), "frUp");
    auto* upLayout = new QHBoxLayout(m_frUp);
    upLayout->setContentsMargins(25, 20, 25, 20);
    upLayout->setSpacing(20);
    auto* lblDimension = Named(new QLabel(Tr("Fit into"), m_frUp), "lblDimension");
    SetBoldFont(lblDimension);
    m_cmbDimensions = Named(new vexawidgets::ComboBox(m_frUp), "cmbDimensions");
    m_cmbDimensions->setMinimumHeight(43);
    upLayout->addLayout(Column(lblDimension, m_cmbDimensions), 250);
    m_frWidth = SideFrame(m_frUp, "frWidth", "txtWidth", "lblPxWidth", QStringLiteral("QLineEdit { border: none; }"),
                                m_txtWidth, m_lblPxWidth);
    upLayout->addLayout(Column(Named(new QLabel(Tr("Width"), m_frUp), "lblWidth"), m_frWidth), 116);
    m_frHeight = SideFrame(m_frUp, "frHeight", "txtHeight", "lblPxHeight",
                                 QStringLiteral("QLineEdit { border: none }"), m_txtHeight, m_lblPxHeight);
    upLayout->addLayout(Column(Named(new QLabel(Tr("Height"), m_frUp), "lblHeight"), m_frHeight), 116);
    mainLayout->addWidget(m_frUp, 1);

    m_frButtons = Named(new QFrame(m_frMain), "frButtons");
    auto* buttonsLayout = new QHBoxLayout(m_frButtons);
    buttonsLayout->setContentsMargins(25, 12, 25, 12);
    buttonsLayout->addStretch(1);
    m_btnOk = Named(new QPushButton(Tr("Ok"), m_frButtons), "btnOk");
    m_btnCancel = Named(new QPushButton(Tr("Cancel"), m_frButtons), "btnCancel");
    for (QPushButton* button : {m_btnOk, m_btnCancel}) {
        button->setMinimumSize(110, 40);
        buttonsLayout->addWidget(button);
    }
    mainLayout->addWidget(m_frButtons);
}

void ImageDimension::ApplyStyle()
{
    ApplyWhitePanelStyle(m_frMain);
    ApplyLightPanelStyle(m_frButtons);
    ApplyButtonStyle(m_btnCancel, ButtonStyleDarkGrey);
    ApplyLineEditPadding(m_txtHeight);
    ApplyLineEditPadding(m_frUp);
    ApplyComboBoxStyle(m_cmbDimensions, true);
    ApplyGreyTextColor(m_lblPxWidth);
    ApplyGreyTextColor(m_lblPxHeight);
    // The fields have no border of their own: their frames show where to type.
    ApplyWhiteFrameStyle(m_frWidth);
    ApplyWhiteFrameStyle(m_frHeight);
    // A label is a frame too: without this the units get the border.
    ApplyWhiteLabelStyle(m_lblPxWidth);
    ApplyWhiteLabelStyle(m_lblPxHeight);
}

// Splits "800-600" into 800 and 600. Without a stored value, or with fewer than two parts, the
// size stays 0 x 0; a part that is no number reads as 0.
void ImageDimension::LoadCustomSize()
{
    QVariant stored;
    if (!UserSettings::Instance()->GetValue(QLatin1String(kCustomSizeKey), stored))
        return;
    const QStringList parts = stored.toString().split(QLatin1Char('-'), Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return;
    m_customSize = QSize(parts[0].toInt(), parts[1].toInt());
}

// Writes the last typed size, not the fields. With 800 x 600 typed and a preset of 1920 x 1080
// chosen afterwards, "800-600" is stored.
void ImageDimension::SaveCustomSize()
{
    UserSettings::Instance()->SetValue(
        QLatin1String(kCustomSizeKey),
        QString::number(m_customSize.width()) + QLatin1Char('-') + QString::number(m_customSize.height()));
}

void ImageDimension::SetPresets(const std::vector<QSize>& presets)
{
    if (&presets != &m_presets)
        m_presets = presets;
    SelectItem(0);
    for (const QSize& size : m_presets)
        m_cmbDimensions->addItem(QString::number(size.width()) + QStringLiteral(" x ") + QString::number(size.height()));
}

void ImageDimension::SelectItem(int item)
{
    // The list holds at least "Custom", so a negative item becomes 0 and one past the end becomes
    // the last entry.
    item = std::max(0, std::min(item, m_cmbDimensions->count() - 1));
    m_cmbDimensions->setCurrentIndex(item);
    // Needed because setCurrentIndex does not send the activated signal that would fill the
    // fields.
    FillFields(item);
}

// The third preset has index 2 and so entry 3; no match gives -1 + 1 = 0, "Custom". In that case
// the fields show the stored custom size, not the size passed in.
void ImageDimension::SelectSize(const QSize& size)
{
    SelectItem(FindPreset(size) + 1);
}

int ImageDimension::FindPreset(const QSize& size) const
{
    const auto found = std::find(m_presets.begin(), m_presets.end(), size);
    return found == m_presets.end() ? -1 : static_cast<int>(found - m_presets.begin());
}

// Entry 0, or an entry without a preset, shows the custom size.
void ImageDimension::FillFields(int item)
{
    QSize size = m_customSize;
    if (item >= 1 && item <= static_cast<int>(m_presets.size()))
        size = m_presets[static_cast<size_t>(item - 1)];
    m_txtWidth->setText(QString::number(size.width()));
    m_txtHeight->setText(QString::number(size.height()));
}

QSize ImageDimension::FieldsSize() const
{
    return QSize(m_txtWidth->text().toInt(), m_txtHeight->text().toInt());
}

// Closing the dialog does not clear the fields, so they can still be read once exec has returned.
QSize ImageDimension::ExecAndGetSize()
{
    if (exec() == QDialog::Accepted)
        return FieldsSize();
    return QSize(-1, -1);
}

// The returned size serves direct callers; a button click discards it, and ExecAndGetSize reads
// the fields itself. The custom size is saved before accept ends the modal run.
QSize ImageDimension::OnClickOk()
{
    SaveCustomSize();
    accept();
    return FieldsSize();
}

QSize ImageDimension::OnClickCancel()
{
    reject();
    return QSize(-1, -1);
}

void ImageDimension::ComboBoxActivated(int item)
{
    FillFields(std::min(item, static_cast<int>(m_presets.size())));
}

// Runs at each keystroke, and an empty or unreadable field counts as 0. Once the fields read 1920
// and 1080, a preset of that size becomes the current entry; until then it is "Custom". The fields
// are not refilled here, so the text and the cursor stay as the user left them.
void ImageDimension::CustomDimentionEdited(const QString& /*text*/)
{
    m_customSize = FieldsSize();
    m_cmbDimensions->setCurrentIndex(FindPreset(m_customSize) + 1);
}
