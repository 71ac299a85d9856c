/*
 * Lets the user pick a percentage with a slider and keeps the result for the caller. The
 * constructor builds the form and connects it; the caller may then set heading, range and value,
 * call Exec, and read the stored value. Slider moves rewrite the quality label through a signal,
 * while the labels for the two ends are refreshed by SetRange and ApplyStyle.
 */
#include "widgets/numeric/VexaNumericDlg.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/icons/SvgLoading.h"
#include "widgets/icons/WidgetIconResources.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// Translations are looked up by this context together with the source text, so changing either one
// loses the existing translations.
const char* const kContext = "VexaNumericDlg";
}

VexaNumericDlg::VexaNumericDlg(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    // Comes before BuildForm, which loads an icon from a resource path.
    InitWidgetIconResources();
    SetContent(BuildForm());
    SetPreferredSize(QSize(580, 320));
    // The connections follow BuildForm because it creates the buttons and the slider.
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_slQuality, &QSlider::valueChanged, this, &VexaNumericDlg::OnSliderMove);
}

// Creates the widgets and layouts and returns the outer widget for SetContent. The widgets are
// owned through their Qt parents; the members are plain pointers for later access and must not be
// deleted separately.
QWidget* VexaNumericDlg::BuildForm()
{
    setWindowTitle(QStringLiteral("Dialog"));
    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    auto* wgtMain = new QWidget(this);
    wgtMain->setObjectName(QStringLiteral("wgtMain"));
    dialogLayout->addWidget(wgtMain);
    auto* mainLayout = new QVBoxLayout(wgtMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto* frMain = new QFrame(wgtMain);
    frMain->setObjectName(QStringLiteral("frMain"));
    m_frMain = frMain;
    mainLayout->addWidget(frMain);
    auto* frMainLayout = new QVBoxLayout(frMain);
    frMainLayout->setContentsMargins(0, 0, 0, 0);
    frMainLayout->setSpacing(0);

    auto* frLabels = new QFrame(frMain);
    frLabels->setObjectName(QStringLiteral("frLabels"));
    auto* labels = new QVBoxLayout(frLabels);
    labels->setContentsMargins(30, 30, 30, 25);
    labels->setSpacing(15);
    m_lblTitle = new QLabel(QCoreApplication::translate(kContext, "Please choose texture quality"), frLabels);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    auto* lblDescription = new QLabel(TranslatorMessage::Tr(QStringLiteral("#TextureQualityDescription")), frLabels);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    // Lets a long translation run over several lines instead of widening the dialog.
    lblDescription->setWordWrap(true);
    labels->addWidget(m_lblTitle);
    labels->addWidget(lblDescription);
    frMainLayout->addWidget(frLabels);

    auto* frSlider = new QFrame(frMain);
    frSlider->setObjectName(QStringLiteral("frSlider"));
    auto* sliderLayout = new QVBoxLayout(frSlider);
    sliderLayout->setContentsMargins(30, 0, 30, 10);
    sliderLayout->setSpacing(3);
    m_lblQuality = new QLabel(frSlider);
    m_lblQuality->setObjectName(QStringLiteral("lblQuality"));
    m_slQuality = new QSlider(Qt::Horizontal, frSlider);
    m_slQuality->setObjectName(QStringLiteral("slQuality"));
    // The minimum stays at QSlider's default of 0, so the range is 0 to 100, as the end labels
    // created below say.
    m_slQuality->setMaximum(100);
    m_slQuality->setValue(50);
    // Written by hand because valueChanged is not connected yet: setting 50 above does not reach
    // OnSliderMove.
    m_lblQuality->setText(QCoreApplication::translate(kContext, "Texture quality:") + QStringLiteral(" 50%"));
    auto* rangeRow = new QHBoxLayout();
    rangeRow->setSpacing(9);
    rangeRow->setContentsMargins(0, 0, 0, 9);
    m_lblMinQuality = new QLabel(QStringLiteral("0%"), frSlider);
    m_lblMinQuality->setObjectName(QStringLiteral("lblMinQuality"));
    m_lblMaxQuality = new QLabel(QStringLiteral("100%"), frSlider);
    m_lblMaxQuality->setObjectName(QStringLiteral("lblMaxQuality"));
    m_lblMaxQuality->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rangeRow->addWidget(m_lblMinQuality);
    rangeRow->addWidget(m_lblMaxQuality);
    sliderLayout->addWidget(m_lblQuality);
    sliderLayout->addWidget(m_slQuality);
    sliderLayout->addLayout(rangeRow);
    frMainLayout->addWidget(frSlider);

    auto* frButtons = new QFrame(frMain);
    frButtons->setObjectName(QStringLiteral("frButtons"));
    m_frButtons = frButtons;
    auto* buttons = new QHBoxLayout(frButtons);
    buttons->setContentsMargins(30, 20, 30, 20);
    buttons->setSpacing(20);
    auto* frImage = new QFrame(frButtons);
    frImage->setObjectName(QStringLiteral("frImage"));
    auto* imageRow = new QHBoxLayout(frImage);
    imageRow->setContentsMargins(0, 0, 0, 0);
    auto* lblImage = new QLabel(frImage);
    lblImage->setObjectName(QStringLiteral("lblImage"));
    lblImage->setPixmap(LoadSvgPixmap(QStringLiteral(":/Revidovuz/icons/grey/windowIcons/texture_quality.svg"), QSize()));
    auto* lblHint = new QLabel(QCoreApplication::translate(kContext, "Default texture quality is 70%."), frImage);
    lblHint->setObjectName(QStringLiteral("lblTextureQualityHint"));
    imageRow->addWidget(lblImage);
    imageRow->addWidget(lblHint);
    // The stretch factor gives the spare width to the icon and hint, which leaves the two buttons
    // together at the end of the row.
    buttons->addWidget(frImage, 1);
    m_btnOk = new QPushButton(TranslatorButton::Tr(QStringLiteral("Save")), frButtons);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnCancel = new QPushButton(TranslatorButton::Tr(QStringLiteral("Cancel")), frButtons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    frMainLayout->addWidget(frButtons);
    return wgtMain;
}

void VexaNumericDlg::SetDefaultTitle()
{
    ApplyStyle();
}

void VexaNumericDlg::ApplyStyle()
{
    // The style texts go on once; the dialog base runs this step twice.
    if (!m_styled) {
        m_styled = true;
        ApplyWhitePanelStyle(m_frMain);
        ApplyLightPanelStyle(m_frButtons);
        ApplyLargeFontSize(m_lblTitle);
        ApplySliderStyle(m_slQuality);
        ApplyButtonStyle(m_btnCancel, ButtonStyleDarkGrey);
    }
    // Outside the guard, so the end labels are refreshed from the slider on each call, not just
    // the first.
    UpdateRangeLabels();
}

// Changes the heading inside the form, not the window title.
void VexaNumericDlg::SetTitle(const QString& title)
{
    m_lblTitle->setText(title);
}

// QSlider moves a value that falls outside the new range to the nearest end, and that change
// updates the quality label through OnSliderMove. With the value at 50, SetRange(60, 90) gives 60
// and the label ends in "60%".
void VexaNumericDlg::SetRange(int minimum, int maximum)
{
    m_slQuality->setRange(minimum, maximum);
    UpdateRangeLabels();
}

// Set the range first when both change: with the initial 0 to 100, SetValue(150) stores 100, and a
// later SetRange(0, 200) does not bring 150 back.
void VexaNumericDlg::SetValue(int value)
{
    m_slQuality->setValue(value);
}

bool VexaNumericDlg::Exec()
{
    const bool accepted = exec() == QDialog::Accepted;
    // GetValue reads this copy, so it answers 0 before the first run and does not follow SetValue
    // or slider moves until Exec has returned.
    m_value = m_slQuality->value();
    return accepted;
}

// Uses the same source text as BuildForm, so one translation serves both; a value of 70 gives
// "Texture quality: 70%" when untranslated.
void VexaNumericDlg::OnSliderMove(int value)
{
    m_lblQuality->setText(QCoreApplication::translate(kContext, "Texture quality:") + QStringLiteral(" ") +
                          QString::number(value) + QStringLiteral("%"));
}

// Reads the limits back from the slider, so the labels show the range in force. After SetRange(80,
// 20) both say "80%", because QSlider then keeps the minimum as its one legal value.
void VexaNumericDlg::UpdateRangeLabels()
{
    m_lblMinQuality->setText(QString::number(m_slQuality->minimum()) + QStringLiteral("%"));
    m_lblMaxQuality->setText(QString::number(m_slQuality->maximum()) + QStringLiteral("%"));
}
