/*
 * Shows a small modal form for three rotation values and hands the edited values back to its
 * caller. The constructor builds the controls, fills the direction list and only then copies the
 * settings into the controls. A caller passes values in with SetValues, calls Run, and takes
 * GetValues when Run gives true. One settings member sits between caller and controls:
 * UpdateControls copies it out to them, and Run copies them back into it once the dialog closes,
 * so typed edits reach that member only at that point.
 */
#include "screens/share/embed/AutoRotateOptions.h"

#include "screens/share/embed/EmbedIcons.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/icons/SvgLoading.h"
#include "widgets/style/StyleAppliers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const kContext = "AutoRotateOptions";

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

// Stacks the label above the field in a named frame. Both come in without a parent; the frame
// takes them over and deletes them with itself.
QWidget* Column(const QString& name, QLabel* label, QWidget* field, QWidget* parent)
{
    auto* frame = new QWidget(parent);
    frame->setObjectName(name);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(field);
    label->setParent(frame);
    field->setParent(frame);
    return frame;
}

} // namespace

AutoRotateOptions::AutoRotateOptions(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    setObjectName(QStringLiteral("AutoRotateOptions"));
    resize(535, 273);
    SetContent(BuildForm());
    // The order of the two items is fixed: UpdateControls and Run take index 0 as clockwise.
    // UpdateControls sets the direction only when both items are there, so it must run after them.
    m_cmbARDir->addItem(Tr("Clockwise"));
    m_cmbARDir->addItem(Tr("Counter clockwise"));
    UpdateControls();
    connect(m_btnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The icon and the text beside it act as one reset button.
    connect(m_toolBtnImage, &QToolButton::clicked, this, &AutoRotateOptions::SetDefaults);
    connect(m_toolBtnReset, &QToolButton::clicked, this, &AutoRotateOptions::SetDefaults);
}

QWidget* AutoRotateOptions::BuildForm()
{
    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    m_frMain = new QWidget(this);
    m_frMain->setObjectName(QStringLiteral("frMain"));
    m_frMain->setAttribute(Qt::WA_StyledBackground);
    dialogLayout->addWidget(m_frMain);
    auto* main = new QVBoxLayout(m_frMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    auto* frTitle = new QWidget(m_frMain);
    frTitle->setObjectName(QStringLiteral("frTitle"));
    auto* title = new QVBoxLayout(frTitle);
    title->setContentsMargins(30, 20, 30, 0);
    m_lblTitle = new QLabel(Tr("Auto-rotate options"), frTitle);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    auto* lblDescription = new QLabel(Tr("Set turn-around time, direction, lag time"), frTitle);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    title->addWidget(m_lblTitle);
    title->addWidget(lblDescription);
    // The title, parameter and button bands share the height as 130 : 130 : 85.
    main->addWidget(frTitle, 130);

    auto* frParams = new QWidget(m_frMain);
    frParams->setObjectName(QStringLiteral("frParams"));
    auto* params = new QHBoxLayout(frParams);
    params->setContentsMargins(30, 10, 30, 10);
    params->setSpacing(20);
    m_lblARTime = new QLabel(Tr("Time"));
    m_lblARTime->setObjectName(QStringLiteral("lblARTime"));
    m_spinTime = new QDoubleSpinBox;
    m_spinTime->setObjectName(QStringLiteral("spinTime"));
    // The spin boxes bound the values: setValue clamps, so a time of 90 shows as 60.00 and a delay
    // of 0.5 as 1.00.
    m_spinTime->setRange(2.0, 60.0);
    m_spinTime->setDecimals(2);
    m_spinTime->setSingleStep(1.0);
    m_spinTime->setMinimumHeight(45);
    m_lblARDelay = new QLabel(Tr("Delay"));
    m_lblARDelay->setObjectName(QStringLiteral("lblARDelay"));
    m_spinDelay = new QDoubleSpinBox;
    m_spinDelay->setObjectName(QStringLiteral("spinDelay"));
    m_spinDelay->setRange(1.0, 10.0);
    m_spinDelay->setDecimals(2);
    m_spinDelay->setSingleStep(1.0);
    m_spinDelay->setMinimumSize(115, 45);
    m_lblARDir = new QLabel(Tr("Direction"));
    m_lblARDir->setObjectName(QStringLiteral("lblARDir"));
    m_cmbARDir = new QComboBox;
    m_cmbARDir->setObjectName(QStringLiteral("cmbARDir"));
    m_cmbARDir->setMinimumHeight(45);
    params->addWidget(Column(QStringLiteral("frTime"), m_lblARTime, m_spinTime, frParams), 1);
    params->addWidget(Column(QStringLiteral("frDelay"), m_lblARDelay, m_spinDelay, frParams), 1);
    params->addWidget(Column(QStringLiteral("frDirection"), m_lblARDir, m_cmbARDir, frParams), 2);
    main->addWidget(frParams, 130);

    m_frButtons = new QWidget(m_frMain);
    m_frButtons->setObjectName(QStringLiteral("frButtons"));
    m_frButtons->setAttribute(Qt::WA_StyledBackground);
    auto* buttons = new QHBoxLayout(m_frButtons);
    buttons->setContentsMargins(30, 15, 30, 15);
    auto* frReset = new QWidget(m_frButtons);
    frReset->setObjectName(QStringLiteral("frReset"));
    auto* reset = new QHBoxLayout(frReset);
    reset->setContentsMargins(0, 0, 0, 0);
    m_toolBtnImage = new QToolButton(frReset);
    m_toolBtnImage->setObjectName(QStringLiteral("toolBtnImage"));
    m_toolBtnImage->setText(QStringLiteral("..."));
    m_toolBtnImage->setAutoRaise(true);
    m_toolBtnReset = new QToolButton(frReset);
    m_toolBtnReset->setObjectName(QStringLiteral("toolBtnReset"));
    m_toolBtnReset->setText(Tr("Reset options"));
    m_toolBtnReset->setAutoRaise(true);
    SetBoldFont(m_toolBtnReset);
    reset->addWidget(m_toolBtnImage);
    reset->addWidget(m_toolBtnReset);
    m_btnSave = new QPushButton(Tr("Save"), m_frButtons);
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    // A focused auto-default button would take Enter over from Cancel.
    m_btnSave->setAutoDefault(false);
    m_btnCancel = new QPushButton(Tr("Cancel"), m_frButtons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setDefault(true);
    buttons->addWidget(frReset);
    buttons->addStretch(1);
    buttons->addWidget(m_btnSave, 3);
    buttons->addWidget(m_btnCancel, 3);
    main->addWidget(m_frButtons, 85);
    return m_frMain;
}

void AutoRotateOptions::ApplyStyle()
{
    ApplyButtonStyle(m_btnCancel, ButtonStyleDarkGrey);
    ApplyButtonStyle(m_btnSave, ButtonStyleBlack);
    ApplyWhitePanelStyle(m_frMain);
    ApplyLightPanelStyle(m_frButtons);
    ApplyLargeFont(m_lblTitle);
    SetBoldFont(m_lblARTime);
    SetBoldFont(m_lblARDelay);
    SetBoldFont(m_lblARDir);
    ApplyDoubleSpinBoxStyle(m_spinDelay);
    ApplyDoubleSpinBoxStyle(m_spinTime);
    ApplyComboBoxStyle(m_cmbARDir, true);
    const QPixmap icon = LoadSvgPixmap(embedicons::AutoRotateOptionsIcon(), QSize());
    m_toolBtnImage->setIcon(QIcon(icon));
    // The pixmap's size is in device pixels: 48 x 48 at a ratio of 2 gives a 24 x 24 icon.
    m_toolBtnImage->setIconSize(icon.size() / icon.devicePixelRatio());
}

// Values out of range are kept here as given; the controls clamp them, and GetValues returns the
// clamped ones after Run.
void AutoRotateOptions::SetValues(const AutoRotateSettings& settings)
{
    m_settings = settings;
    UpdateControls();
}

// Puts back the values AutoRotateSettings starts with: 10, 2 and clockwise. The dialog stays open,
// so the user still decides between Save and Cancel.
void AutoRotateOptions::SetDefaults()
{
    m_settings = AutoRotateSettings();
    UpdateControls();
}

void AutoRotateOptions::UpdateControls()
{
    m_spinTime->setValue(m_settings.turnAroundTime);
    m_spinDelay->setValue(m_settings.lagTime);
    if (m_cmbARDir->count() == 2)
        m_cmbARDir->setCurrentIndex(m_settings.clockwise ? 0 : 1);
}

bool AutoRotateOptions::Run()
{
    const bool accepted = exec() == QDialog::Accepted;
    // Reading back happens on Cancel too, so after false GetValues holds the abandoned edits and
    // the caller must not use them. The boxes keep two decimals: 3.14159 comes back as 3.14.
    m_settings.turnAroundTime = static_cast<float>(m_spinTime->value());
    m_settings.lagTime = static_cast<float>(m_spinDelay->value());
    m_settings.clockwise = m_cmbARDir->currentIndex() == 0;
    return accepted;
}

int AutoRotateOptions::FittedWidth(int width, int height, int screenWidth)
{
    // The height alone decides the target: 273 high gives 455 on a screen 1920 wide, even when the
    // dialog was 535 wide. On a screen of 455 or less the width stays as it was. The fraction is
    // cut, so 200 high gives 333.
    const double wide = height * 5.0 / 3.0;
    return screenWidth > wide ? static_cast<int>(wide) : width;
}

void AutoRotateOptions::FitToScreen()
{
    // The height must be the content's before the width is worked out from it.
    adjustSize();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const int fitted = FittedWidth(width(), height(), screen->geometry().width());
    if (fitted != width())
        resize(fitted, height());
}
