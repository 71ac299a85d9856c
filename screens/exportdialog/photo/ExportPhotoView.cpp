/*
 * Builds the photo export dialog in code and switches it between a collapsed and an expanded fixed
 * size. The constructor creates the form's frames first, then mounts the dimensions, angle and
 * toggle widgets in them, and connects signals last. Toggling the switch leads to UpdateLayout,
 * which moves the angles frame in or out of the layout and resizes the window. The OK button is
 * enabled from two facts throughout: a valid size and, with the switch on, at least one angle.
 */
#include "screens/exportdialog/photo/ExportPhotoView.h"

#include "Sources/Utils/ExportSettings/DimensionPresetsFile.h"
#include "screens/exportdialog/photo/IExportPhotoViewDelegate.h"
#include "screens/exportdialog/photo/MultipleAnglesWidget.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/dimensions/VexaDimensionsWidget.h"
#include "widgets/inputs/ToggleButton.h"
#include "widgets/style/StyleAppliers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Before C++17 a static constexpr member bound to a const reference, as in resize(), needs this
// definition outside the class; later standards still accept it.
constexpr QSize ExportPhotoView::kCollapsedSize;
constexpr QSize ExportPhotoView::kExpandedSize;

namespace {

// The two helpers differ only in translation context. A text looked up in the wrong one finds no
// translation and appears in its source language.
QString FormTr(const char* text)
{
    return QCoreApplication::translate("ExportPhoto", text);
}

QString Tr(const char* text)
{
    return QCoreApplication::translate("ExportPhotoDialog", text);
}

DimensionLimits PhotoLimits()
{
    DimensionLimits limits;
    limits.minWidth = 1;
    limits.maxWidth = 8192;
    limits.minHeight = 1;
    limits.maxHeight = 8192;
    limits.minPixelCount = 1;
    // The product is 67108864, which fits a 32-bit int. It equals both sides at their maximum, so
    // the pixel count never limits more than the sides do.
    limits.maxPixelCount = 8192 * 8192;
    limits.largestSquareSide = 8192;
    return limits;
}

// Returns the widget it was given, with its own type, so creating and naming fit in one
// expression.
template <class Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

ExportPhotoView::ExportPhotoView(std::weak_ptr<IExportPhotoViewDelegate> delegate, QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
    , m_delegate(std::move(delegate))
{
    setObjectName(QStringLiteral("ExportPhoto"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Has to come first: the frames that the following widgets use as parents are created here.
    layout->addWidget(BuildForm());
    SetContent(m_frMain);

    SetupDimensions();
    m_angles = new MultipleAnglesWidget(m_frAngles);
    auto* anglesLayout = new QVBoxLayout(m_frAngles);
    anglesLayout->setContentsMargins(0, 0, 0, 0);
    anglesLayout->addWidget(m_angles);

    m_switch = new ToggleButton(m_frToggleBtn);
    // Set before the toggle signal is connected, so construction does not run UpdateLayout.
    m_switch->SetChecked(false);
    m_switch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* toggleLayout = new QHBoxLayout(m_frToggleBtn);
    toggleLayout->setContentsMargins(0, 0, 0, 0);
    toggleLayout->addWidget(m_switch, 0, Qt::AlignCenter);
    m_frToggleBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // Must precede resizing through the layout, because sizeHint reports this value. Collapse in
    // turn needs the dimensions widget, which it validates.
    SetPreferredSize(kCollapsedSize);
    Collapse();
    resize(kCollapsedSize);

    // The form's own connections come first: every OK has closed the
    // dialog as accepted before OnClickOk runs its checks.
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_btnCancel, &QPushButton::clicked, this, &ExportPhotoView::OnClickCancel);
    connect(m_btnOk, &QPushButton::clicked, this, &ExportPhotoView::OnClickOk);
    // The signal's argument is taken as "the size is valid": true lets OK be enabled.
    connect(m_dimensions, &VexaDimensionsWidget::BlockExport, this, &ExportPhotoView::OnDimensionsChanged);
    connect(m_switch, &ToggleButton::SignalToggled, this, &ExportPhotoView::OnMultipleAnglesToggled);
    connect(m_btnReset, &QPushButton::clicked, this, &ExportPhotoView::OnClickReset);
    connect(m_angles, &MultipleAnglesWidget::MultipleAnglesChanged, this, &ExportPhotoView::OnMultipleAnglesChanged);
    connect(m_angles, &MultipleAnglesWidget::ResetToDefaultFolders, this, &ExportPhotoView::OnResetAngles);
    // Queued, so the fixed size is applied from the event loop after UpdateLayout has returned,
    // not in the middle of collapsing.
    connect(this, &ExportPhotoView::SignalSizeChanged, this, &ExportPhotoView::OnSizeChanged, Qt::QueuedConnection);
}

ExportPhotoView::~ExportPhotoView() = default;

// Leaves frDimensions, frToggleBtn and frAngles empty; the constructor and SetupDimensions give
// them their layouts and contents.
QFrame* ExportPhotoView::BuildForm()
{
    m_frMain = Named(new QFrame(this), "frMain");
    auto* mainLayout = new QVBoxLayout(m_frMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    m_frUp = Named(new QFrame(m_frMain), "frUp");
    m_upLayout = new QVBoxLayout(m_frUp);
    m_upLayout->setContentsMargins(30, 25, 30, 15);
    m_upLayout->setSpacing(10);
    m_lblTitle = Named(new QLabel(FormTr("Export photo"), m_frUp), "lblTitle");
    m_upLayout->addWidget(m_lblTitle);
    m_frDimensions = Named(new QFrame(m_frUp), "frDimensions");
    m_upLayout->addWidget(m_frDimensions);

    auto* frAnglesWidgets = Named(new QFrame(m_frUp), "frAnglesWidgets");
    auto* switchRow = new QHBoxLayout(frAnglesWidgets);
    switchRow->setContentsMargins(0, 0, 0, 0);
    switchRow->setSpacing(10);
    m_frToggleBtn = Named(new QFrame(frAnglesWidgets), "frToggleBtn");
    switchRow->addWidget(m_frToggleBtn);
    switchRow->addWidget(Named(new QLabel(FormTr("Multiple angles export"), frAnglesWidgets), "lblMultipleAngels"));
    switchRow->addStretch(1);
    m_btnReset = Named(new QPushButton(FormTr("Reset to default folders"), frAnglesWidgets), "btnReset");
    // Clicking the link leaves the keyboard focus where it was, and Tab passes over it.
    m_btnReset->setFocusPolicy(Qt::NoFocus);
    switchRow->addWidget(m_btnReset, 0, Qt::AlignRight);
    m_upLayout->addWidget(frAnglesWidgets);
    m_frAngles = Named(new QFrame(m_frUp), "frAngles");
    m_upLayout->addWidget(m_frAngles);
    // This stretch has to stay the last item, since UpdateLayout inserts the angles frame just
    // before it.
    m_upLayout->addStretch(1);
    mainLayout->addWidget(m_frUp, 1);

    m_frButtons = Named(new QFrame(m_frMain), "frButtons");
    auto* buttonsLayout = new QHBoxLayout(m_frButtons);
    buttonsLayout->setContentsMargins(30, 15, 30, 15);
    buttonsLayout->setSpacing(12);
    buttonsLayout->addStretch(1);
    m_btnOk = Named(new QPushButton(FormTr("OK"), m_frButtons), "btnOk");
    m_btnCancel = Named(new QPushButton(FormTr("Cancel"), m_frButtons), "btnCancel");
    m_btnOk->setMinimumSize(120, 40);
    m_btnCancel->setMinimumSize(120, 40);
    buttonsLayout->addWidget(m_btnOk);
    buttonsLayout->addWidget(m_btnCancel);
    mainLayout->addWidget(m_frButtons);
    return m_frMain;
}

// Limits and presets are in place before a default is selected. The presenter later selects the
// stored preset over it.
void ExportPhotoView::SetupDimensions()
{
    m_dimensions = new VexaDimensionsWidget(m_frDimensions);
    m_dimensions->SetTitle(Tr("Photo dimensions"));
    m_dimensions->SetLimits(PhotoLimits());
    m_dimensions->SetPresets(ReadDimensionPresets(QLatin1String(kPhotoExportPresetsResource)));
    m_dimensions->SelectDefaultPreset();
    auto* layout = new QVBoxLayout(m_frDimensions);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_dimensions);
}

// adjustSize() follows this hint, so the window takes the preferred size instead of what its
// layout would ask for.
QSize ExportPhotoView::sizeHint() const
{
    return PreferredSize();
}

// Besides the window title this applies the fonts and styles, so it needs the widgets from
// BuildForm.
void ExportPhotoView::SetDefaultTitle()
{
    setWindowTitle(Tr("Export photo"));
    ApplyLargeFont(m_lblTitle);
    ApplyWhitePanelStyle(m_frMain);
    ApplyWhitePanelStyle(m_frDimensions);
    ApplyWhitePanelStyle(m_frAngles);
    ApplyWhitePanelStyle(m_frToggleBtn);
    ApplyLightPanelStyle(m_frButtons);
    ApplyButtonStyle(m_btnReset, ButtonStyleUnderlinedLink);
    ApplyButtonStyle(m_btnOk, ButtonStyleBlack);
    ApplyButtonStyle(m_btnCancel, ButtonStyleDarkGrey);
}

void ExportPhotoView::FixToPreferredSize()
{
    // The limits of an earlier setFixedSize are lifted first; otherwise adjustSize would stay
    // clamped to the old height, for example 355 when growing to 517.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    update();
    adjustSize();
    // Set explicitly because adjustSize caps a top-level window at two thirds of the screen.
    setFixedSize(PreferredSize());
}

void ExportPhotoView::FitToScreen()
{
    // Deliberately not capped at the screen: the two sizes are the layout.
    FixToPreferredSize();
}

void ExportPhotoView::Collapse()
{
    m_btnReset->hide();
    m_frAngles->hide();
    // The frame leaves the layout but keeps its parent, so it is still owned and can be inserted
    // again. Removing it a second time does nothing.
    m_upLayout->removeWidget(m_frAngles);
    m_btnOk->setEnabled(m_dimensions->Validate());
}

// Brings window size, angles frame, reset button and OK button in line with the switch. It may run
// repeatedly for the same state.
void ExportPhotoView::UpdateLayout()
{
    if (!m_switch->isChecked()) {
        SetPreferredSize(kCollapsedSize);
        // The fixed size is released here and comes back only in OnSizeChanged, after the queued
        // signal is delivered.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        Collapse();
        update();
        adjustSize();
        QCoreApplication::processEvents();
        emit SignalSizeChanged();
        return;
    }
    SetPreferredSize(kExpandedSize);
    FixToPreferredSize();
    // The test prevents a double insertion when the switch was already on. Without the frame the
    // layout has four items (title, dimensions, switch row, stretch), so it goes in at index 3,
    // ahead of the stretch.
    if (m_upLayout->indexOf(m_frAngles) < 0)
        m_upLayout->insertWidget(m_upLayout->count() - 1, m_frAngles);
    m_frAngles->show();
    m_btnReset->setVisible(m_angles->IsSelectAllChecked());
    m_btnOk->setEnabled(m_angles->HasAnyAngle() && m_dimensions->Validate());
}

// Reads the preferred size when it runs, not when the signal was sent. If the switch was turned on
// again meanwhile, the expanded size is the one that gets fixed.
void ExportPhotoView::OnSizeChanged()
{
    setFixedSize(PreferredSize());
}

ExportPhotoSettings ExportPhotoView::GetSettings() const
{
    ExportPhotoSettings settings;
    // toInt gives 0 for empty or non-numeric text.
    settings.width = m_dimensions->WidthField()->text().toInt();
    settings.height = m_dimensions->HeightField()->text().toInt();
    settings.dimensionsIndex = m_dimensions->GetPresetIndex();
    settings.fitToResize = m_dimensions->IsResizeChecked();
    settings.multipleAngles = IsMultipleAnglesOn();
    // This is the flag as it stands before the checks of the current OK; the presenter raises it
    // in its own record once they pass.
    settings.accepted = m_accepted;
    settings.allFoldersSelected = m_angles->IsSelectAllChecked();
    settings.defaultPath = m_angles->GetDefaultPath();
    settings.aspects = m_angles->GetAngles();
    settings.addLogo = false;
    return settings;
}

QSize ExportPhotoView::GetCustomSize() const
{
    return m_dimensions->GetSizeFromFields();
}

void ExportPhotoView::ApplyAngleSettings(const ExportPhotoSettings& settings)
{
    m_angles->Init(settings);
}

void ExportPhotoView::SetMultipleAngles(bool on)
{
    m_switch->SetChecked(on);
    // Called directly so the layout is refreshed even if the switch already had this value.
    UpdateLayout();
}

void ExportPhotoView::SetFitToResize(bool fit)
{
    m_dimensions->SetResizeChecked(fit);
}

void ExportPhotoView::SetCustomSize(const QSize& size)
{
    m_dimensions->SetCustomSize(size);
}

void ExportPhotoView::SetDimensionsIndex(int index)
{
    m_dimensions->SelectPreset(index);
}

bool ExportPhotoView::IsMultipleAnglesOn() const
{
    return m_switch->isChecked();
}

// Only refreshes the mark. The widget's verdict is dropped because the presenter tests the path in
// its record itself.
void ExportPhotoView::MarkDefaultFolder()
{
    m_angles->ValidateDefaultPath();
}

void ExportPhotoView::MarkMissingAngleFolders()
{
    m_angles->ValidateAngleFolders();
}

void ExportPhotoView::OnClickOk()
{
    // The lock fails once the presenter that owns the delegate is gone, and the click is then not
    // passed on. While held, it keeps the delegate alive through the call, message boxes included.
    if (const auto delegate = m_delegate.lock())
        delegate->OnOk();
    if (m_accepted)
        accept();
}

// Clears a flag left by an earlier OK. The delegate is not told, so cancelling stores nothing.
void ExportPhotoView::OnClickCancel()
{
    m_accepted = false;
    reject();
}

void ExportPhotoView::OnClickReset()
{
    m_angles->UnregisterAngleFolders();
}

void ExportPhotoView::OnDimensionsChanged(bool valid)
{
    // Angles count only while the switch is on: a valid size with no angle enables OK for a single
    // photo but not for multiple angles.
    m_btnOk->setEnabled(valid && (!IsMultipleAnglesOn() || m_angles->HasAnyAngle()));
}

void ExportPhotoView::OnMultipleAnglesToggled()
{
    UpdateLayout();
}

// The signal already carries whether any row has an angle, so only the size is checked again here.
void ExportPhotoView::OnMultipleAnglesChanged(bool anyAngle)
{
    const bool valid = m_dimensions->Validate();
    m_btnOk->setEnabled(valid && (!IsMultipleAnglesOn() || anyAngle));
}

void ExportPhotoView::OnResetAngles(bool show)
{
    m_btnReset->setVisible(show);
}
