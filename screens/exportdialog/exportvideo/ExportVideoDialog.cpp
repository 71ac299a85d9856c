#include "screens/exportdialog/exportvideo/ExportVideoDialog.h"

#include "Sources/Utils/ExportSettings/DimensionPresetsFile.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/dimensions/VexaDimensionsWidget.h"
#include "widgets/inputs/ToggleButton.h"
#include "widgets/style/ButtonStyle.h"
#include "widgets/style/StyleAppliers.h"
#include "widgets/style/StyleSheets.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char* const kWidthKey = "VideoCustomWidth";
const char* const kHeightKey = "VideoCustomHeight";

// The form's own texts.
QString FormTr(const char* text)
{
    return QCoreApplication::translate("ExportVideo", text);
}

// The texts the dialog sets itself.
QString Tr(const char* text)
{
    return QCoreApplication::translate("ExportVideoDialog", text);
}

DimensionLimits VideoLimits()
{
    DimensionLimits limits;
    limits.minWidth = 120;
    limits.maxWidth = 3840;
    limits.minHeight = 120;
    limits.maxHeight = 3840;
    limits.minPixelCount = 14400;
    limits.maxPixelCount = 8294400;
    limits.largestSquareSide = 2880;
    return limits;
}

int ClampDuration(int seconds)
{
    return std::max(ExportVideoDialog::kMinDuration, std::min(seconds, ExportVideoDialog::kMaxDuration));
}

template <class Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

ExportVideoDialog::ExportVideoDialog(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
    , m_logo(new ToggleButton(this))
{
    setObjectName(QStringLiteral("ExportVideo"));
    resize(690, 408);
    // Kept at every show's fit, which otherwise shrinks the dialog to its hint.
    SetPreferredSize(QSize(690, 408));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(BuildForm());
    SetContent(m_frMain);

    SetupDimensions();

    m_logo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* toggleLayout = new QHBoxLayout(m_frToggleBtn);
    toggleLayout->setContentsMargins(0, 0, 0, 0);
    toggleLayout->addWidget(m_logo);

    m_lblMinDuration->setText(QStringLiteral("%1 %2").arg(kMinDuration).arg(Tr("sec")));
    m_lblMaxDuration->setText(QStringLiteral("%1 %2").arg(kMaxDuration).arg(Tr("sec")));
    m_slDuration->setRange(kMinDuration, kMaxDuration);
    // Before the connections, so that the opening value is nobody's choice;
    // the label would otherwise show the slider's value before its range.
    m_slDuration->setValue(kDefaultDuration);
    UpdateDurationLabel(m_slDuration->value());

    connect(m_btnSave, &QPushButton::clicked, this, &ExportVideoDialog::OnClickExport);
    connect(m_btnCancel, &QPushButton::clicked, this, &ExportVideoDialog::OnClickCancel);
    connect(m_slDuration, &QSlider::valueChanged, this, &ExportVideoDialog::OnSliderMove);
    connect(m_cbBoomerang, &QCheckBox::toggled, this, &ExportVideoDialog::OnBoomerangChecked);
    connect(m_dimensions, &VexaDimensionsWidget::BlockExport, this, &ExportVideoDialog::OnDimensionsChanged);
}

ExportVideoDialog::~ExportVideoDialog() = default;

QFrame* ExportVideoDialog::BuildForm()
{
    m_frMain = Named(new QFrame(this), "frMain");
    auto* mainLayout = new QVBoxLayout(m_frMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    auto* frUp = Named(new QFrame(m_frMain), "frUp");
    auto* upLayout = new QVBoxLayout(frUp);
    upLayout->setContentsMargins(30, 25, 30, 15);
    upLayout->setSpacing(10);
    m_lblTitle = Named(new QLabel(FormTr("Export video"), frUp), "lblTitle");
    upLayout->addWidget(m_lblTitle);

    auto* frRotate = Named(new QFrame(frUp), "frRotate");
    auto* rotateLayout = new QHBoxLayout(frRotate);
    rotateLayout->setContentsMargins(0, 0, 0, 0);
    rotateLayout->setSpacing(20);
    m_rbRotateLeft = Named(new QRadioButton(FormTr("Rotate to the left"), frRotate), "rbRotateLeft");
    m_rbRotateLeft->setChecked(true);
    m_rbRotateRight = Named(new QRadioButton(FormTr("Rotate to the right"), frRotate), "rbRotateRight");
    m_cbBoomerang = Named(new QCheckBox(FormTr("Boomerang"), frRotate), "cbBoomerang");
    rotateLayout->addWidget(m_rbRotateLeft);
    rotateLayout->addWidget(m_rbRotateRight);
    rotateLayout->addWidget(m_cbBoomerang, 1);
    upLayout->addWidget(frRotate);

    m_lblDuration = Named(new QLabel(frUp), "lblDuration");
    upLayout->addWidget(m_lblDuration);
    m_slDuration = Named(new QSlider(Qt::Horizontal, frUp), "slDuration");
    upLayout->addWidget(m_slDuration);
    auto* rangeRow = new QHBoxLayout;
    m_lblMinDuration = Named(new QLabel(frUp), "lblMinDuration");
    m_lblMaxDuration = Named(new QLabel(frUp), "lblMaxDuration");
    m_lblMaxDuration->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rangeRow->addWidget(m_lblMinDuration);
    rangeRow->addWidget(m_lblMaxDuration);
    upLayout->addLayout(rangeRow);
    m_frDimensions = Named(new QFrame(frUp), "frDimensions");
    upLayout->addWidget(m_frDimensions);
    mainLayout->addWidget(frUp, 1);

    m_frButtons = Named(new QFrame(m_frMain), "frButtons");
    auto* buttonsLayout = new QHBoxLayout(m_frButtons);
    buttonsLayout->setContentsMargins(30, 15, 30, 15);
    buttonsLayout->setSpacing(12);
    m_frToggleBtn = Named(new QFrame(m_frButtons), "frToggleBtn");
    buttonsLayout->addWidget(m_frToggleBtn);
    buttonsLayout->addWidget(Named(new QLabel(FormTr("Add Orbiquant logo"), m_frButtons), "label_3"));
    buttonsLayout->addStretch(1);
    m_btnSave = Named(new QPushButton(FormTr("Export"), m_frButtons), "btnSave");
    m_btnCancel = Named(new QPushButton(FormTr("Cancel"), m_frButtons), "btnCancel");
    m_btnSave->setMinimumSize(120, 40);
    m_btnCancel->setMinimumSize(120, 40);
    buttonsLayout->addWidget(m_btnSave, 1);
    buttonsLayout->addWidget(m_btnCancel, 1);
    mainLayout->addWidget(m_frButtons);
    return m_frMain;
}

void ExportVideoDialog::SetupDimensions()
{
    m_dimensions = new VexaDimensionsWidget(m_frDimensions);
    m_dimensions->SetTitle(Tr("Video dimensions"));
    m_dimensions->SetLimits(VideoLimits());
    m_dimensions->SetPresets(ReadDimensionPresets(QLatin1String(kVideoExportPresetsResource)));
    UserSettings* settings = UserSettings::Instance();
    m_dimensions->SetCustomSize(QSize(settings->GetInt(QLatin1String(kWidthKey), 0),
                                      settings->GetInt(QLatin1String(kHeightKey), 0)));
    m_dimensions->SelectDefaultPreset();
    auto* layout = new QVBoxLayout(m_frDimensions);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_dimensions);
}

void ExportVideoDialog::SetDefaultTitle()
{
    setWindowTitle(Tr("Export video"));
    ApplyButtonStyle(m_btnCancel, ButtonStyleDarkGrey);
    ApplyButtonStyle(m_btnSave, ButtonStyleBlack);
    ApplySliderStyle(m_slDuration);
    ApplyLargeFont(m_lblTitle);
    ApplyWhitePanelStyle(m_frMain);
    ApplyLightPanelStyle(m_frButtons);
    ApplyGreyTextColor(m_lblMinDuration);
    ApplyGreyTextColor(m_lblMaxDuration);
    ApplyRadioButtonStyle(m_rbRotateLeft);
    ApplyRadioButtonStyle(m_rbRotateRight);
    AppendStyleSheet(m_cbBoomerang, BuildCheckBoxIndicatorStyle(19, 19));
    // Only the label changes; no value change is caused here.
    const bool programmatic = m_programmaticChange;
    m_programmaticChange = true;
    UpdateDurationLabel(m_slDuration->value());
    m_programmaticChange = programmatic;
}

void ExportVideoDialog::UpdateDurationLabel(int seconds)
{
    m_lblDuration->setText(QStringLiteral("%1 %2 %3").arg(Tr("Playback duration:")).arg(seconds).arg(Tr("sec")));
}

void ExportVideoDialog::SetSliderValue(int seconds)
{
    // A value the slider already shows sends no change: leaving the flag
    // set then would swallow the user's next move.
    if (m_slDuration->value() == seconds)
        return;
    m_programmaticChange = true;
    m_slDuration->setValue(seconds);
}

void ExportVideoDialog::SetDuration(int seconds)
{
    seconds = ClampDuration(seconds);
    m_baseDuration = seconds;
    SetSliderValue(seconds);
    UpdateDurationLabel(seconds);
}

void ExportVideoDialog::SetLogoChecked(bool checked)
{
    m_logo->SetChecked(checked);
}

void ExportVideoDialog::OnSliderMove()
{
    UpdateDurationLabel(m_slDuration->value());
    if (m_programmaticChange)
        m_programmaticChange = false;
    else
        m_handChosen = true;
}

void ExportVideoDialog::OnBoomerangChecked(bool checked)
{
    if (m_handChosen)
        return;
    SetSliderValue(ClampDuration(checked ? 2 * m_baseDuration : m_baseDuration));
}

void ExportVideoDialog::OnDimensionsChanged(bool isValidInput)
{
    m_btnSave->setEnabled(isValidInput);
}

void ExportVideoDialog::OnClickExport()
{
    const QSize size = m_dimensions->GetSizeFromFields();
    UserSettings* settings = UserSettings::Instance();
    settings->SetValue(QLatin1String(kWidthKey), size.width());
    settings->SetValue(QLatin1String(kHeightKey), size.height());
    accept();
}

void ExportVideoDialog::OnClickCancel()
{
    reject();
}

VideoExportSettings ExportVideoDialog::GetVideoSettings() const
{
    VideoExportSettings settings;
    const QSize size = GetVideoSize();
    settings.width = size.width();
    settings.height = size.height();
    settings.duration = GetDuration();
    settings.addLogo = IsLogoChecked();
    settings.rotateRight = m_rbRotateRight->isChecked();
    settings.resizeToFit = m_dimensions->IsResizeChecked();
    settings.boomerang = m_cbBoomerang->isChecked();
    return settings;
}

bool ExportVideoDialog::IsLogoChecked() const
{
    return m_logo->isChecked();
}

int ExportVideoDialog::GetDuration() const
{
    return m_slDuration->value();
}

QSize ExportVideoDialog::GetVideoSize() const
{
    return m_dimensions->GetSizeFromFields();
}
