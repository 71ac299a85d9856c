/*
 * Builds the wizard's second page, where the operator sets the hologram's size, placement and
 * rotation and imports the edited frames. The values live in the attributes panel, which the base
 * class reads and writes; this code adds the import status, the layout and the wiring. Panel
 * signals and clicks go through Forward to the weakly held presenter, with repeated unit changes
 * filtered out first. When the status line or the rotation row appears or goes, the page is fitted
 * to the screen again.
 */
#include "screens/arfactory/views/CreateHologramStep2View.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/arfactory/views/StepOneFormParts.h"
#include "widgets/hologram/HologramStepsWidget.h"
#include "widgets/hologram/ProcessStepWidget.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace arfactory {

using steponeform::Button;
using steponeform::Frame;
using steponeform::Label;

namespace {

// The two states of the status line: green once files are in, red otherwise. SetStatusColour
// applies them.
const QColor kImported(39, 174, 96);
const QColor kNotImported(231, 76, 60);

} // namespace

// The order matters in three places: the panel is adopted before any attribute getter runs, the
// start state is set before the form goes to SetContent, and the signals are connected last, so
// setting up the page reports nothing.
CreateHologramStep2View::CreateHologramStep2View(QWidget* parent)
    : AttributesStepView<ICreateHologramStep2View>(parent)
{
    setObjectName(QStringLiteral("CreateHologramStep2View"));
    const char* context = "createhologramstep2";
    const auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    auto* form = new QWidget();
    form->setObjectName(QLatin1String(context));
    form->resize(588, 306);
    setWindowTitle(tr("AR factory"));
    auto* top = new QVBoxLayout(form);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);

    m_frView = Frame("frView");
    auto* view = new QVBoxLayout(m_frView);
    view->setSpacing(20);
    view->setContentsMargins(30, 31, 30, 30);
    m_steps = new HologramStepsWidget();
    m_steps->setObjectName(QStringLiteral("frSteps"));
    m_steps->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    view->addWidget(m_steps);
    auto* attributes = new ARAttributesWidget();
    attributes->setObjectName(QStringLiteral("wgtARAttributes"));
    view->addWidget(attributes);

    m_wgtImportInfo = new QWidget();
    m_wgtImportInfo->setObjectName(QStringLiteral("wgtImportInfo"));
    m_wgtImportInfo->setMinimumHeight(50);
    auto* importInfo = new QVBoxLayout(m_wgtImportInfo);
    importInfo->setSpacing(15);
    importInfo->setContentsMargins(30, 30, 30, 30);
    m_lblImportStatus = Label("lblImportStatus", tr("Files uploaded"));
    // The status comes from the presenter's catalogue, never as markup.
    m_lblImportStatus->setTextFormat(Qt::PlainText);
    importInfo->addWidget(m_lblImportStatus);
    auto* importZip = new QHBoxLayout();
    importZip->setSpacing(15);
    m_btnImportFiles = Button("btnImportFiles", tr("#ImportZipToCreateHologram"));
    m_btnImportFiles->setMinimumWidth(207);
    importZip->addWidget(m_btnImportFiles, 0, Qt::AlignLeft);
    m_lblImportNote2 = Label("lblImportNote2", tr("#AllPngsMustBeExported"));
    m_lblImportNote2->setWordWrap(true);
    importZip->addWidget(m_lblImportNote2, 1);
    importInfo->addLayout(importZip);
    view->addWidget(m_wgtImportInfo);

    m_frButtons = Frame("frButtons");
    auto* buttons = new QHBoxLayout(m_frButtons);
    buttons->setSpacing(20);
    buttons->setContentsMargins(30, 20, 30, 20);
    m_lblNote = Label("lblNote", tr("#CreateHologramNote"));
    m_lblNote->setWordWrap(true);
    buttons->addWidget(m_lblNote, 1);
    auto* btnCreateHologram = Button("btnCreateHologram", tr("Create hologram"));
    btnCreateHologram->setMinimumWidth(160);
    buttons->addWidget(btnCreateHologram);
    auto* btnClose = Button("btnClose", tr("Cancel"));
    btnClose->setMinimumWidth(116);
    buttons->addWidget(btnClose);
    // The body takes 870 of 954 parts of the height, about 91 percent, and the button row the
    // rest, within their minimum sizes.
    top->addWidget(m_frView, 870);
    top->addWidget(m_frButtons, 84);
    // Until this call the panel pointer in the base is null and getters such as IsAutoRotation
    // below would dereference it. It also records the panel's present unit as already reported, so
    // the presenter hears first of a unit that differs from it.
    AdoptAttributes(attributes);

    // Sets the start state, no files: empty text, the first-import caption and the red colour. The
    // caption replaces the one given when the button was made.
    m_lblImportStatus->clear();
    m_btnImportFiles->setText(TranslatorMessage::Tr(QStringLiteral("#ImportZipWithPngs")));
    SetStatusColour(kNotImported);
    // An explicit hide is remembered by Qt, so showing the page later does not bring the empty
    // label back.
    m_lblImportStatus->hide();
    FitToScreen();

    m_steps->GetProgressLine()->setValue(100);
    m_steps->GetFirstStep()->SetActive(true);
    m_steps->GetSecondStep()->SetActive(true);
    // The first step is the way back from this page, which has no Back button; its click is
    // connected to OnBackClicked below.
    m_steps->GetFirstStep()->SetClickable(true);

    SetContent(form);
    FitToScreen();
    // The same rule as in RefitForAutoRotation: a panel that starts with rotation on already has
    // its extra row, so the taller page is moved back onto the screen.
    if (IsAutoRotation())
        KeepOnScreen();

    connect(attributes, &ARAttributesWidget::SignalDimensionChanged, this, &CreateHologramStep2View::OnDimensionChanged);
    connect(attributes, &ARAttributesWidget::SignalUnitChanged, this, &CreateHologramStep2View::OnUnitChanged);
    connect(attributes, &ARAttributesWidget::SignalAutoRotationChanged, this,
            &CreateHologramStep2View::OnShowAutoRotateSlider);
    connect(m_btnImportFiles, &QPushButton::clicked, this, &CreateHologramStep2View::OnImportPNGClicked);
    connect(btnCreateHologram, &QPushButton::clicked, this, &CreateHologramStep2View::OnCreateHologramClicked);
    connect(m_steps->GetFirstStep(), &ProcessStepWidget::SignalLeftMouseButtonClick, this,
            &CreateHologramStep2View::OnBackClicked);
    connect(btnClose, &QPushButton::clicked, this, &CreateHologramStep2View::OnCloseClicked);
}

void CreateHologramStep2View::SetDelegate(std::weak_ptr<ICreateHologramStep2ViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

// The flag picks the colour and the button's caption, while the text alone decides whether the
// line shows. With true and an empty text the button offers a new import but the line stays
// hidden.
void CreateHologramStep2View::SetImportStatus(bool imported, const QString& text)
{
    m_lblImportStatus->setText(text);
    if (imported) {
        SetStatusColour(kImported);
        m_btnImportFiles->setText(TranslatorMessage::Tr(QStringLiteral("#ImportNewZIP")));
    } else {
        m_btnImportFiles->setText(TranslatorMessage::Tr(QStringLiteral("#ImportZipWithPngs")));
        SetStatusColour(kNotImported);
    }
    // The flag, not isVisible: the page may be hidden while the wizard
    // shows another one.
    const bool shown = !text.isEmpty();
    // Compares the wanted state with the present one. The first message finds the label hidden,
    // true against false, and goes on to show it and refit; a second message compares true with
    // true and returns, so the page is not resized or moved for a mere change of text.
    if (shown == !m_lblImportStatus->isHidden())
        return;
    m_lblImportStatus->setVisible(shown);
    // Fit first, then move: the position can be judged once the new size is known.
    FitToScreen();
    KeepOnScreen();
}

// Starts from an empty style sheet, so nothing of the previous colour remains when the state
// flips.
void CreateHologramStep2View::SetStatusColour(const QColor& colour)
{
    m_lblImportStatus->setStyleSheet(QString());
    ApplyTextColorBold(m_lblImportStatus, colour, true);
}

// Holds the presenter for the length of the call and does nothing if it is gone.
void CreateHologramStep2View::Forward(void (ICreateHologramStep2ViewDelegate::*operation)())
{
    if (auto delegate = m_delegate.lock())
        ((*delegate).*operation)();
}

void CreateHologramStep2View::OnCloseClicked()
{
    OnWindowClosed();
}

void CreateHologramStep2View::OnImportPNGClicked()
{
    Forward(&ICreateHologramStep2ViewDelegate::OnImportPNGClicked);
}

// Checks neither the size nor the files; the presenter has to judge whether a hologram can be
// made.
void CreateHologramStep2View::OnCreateHologramClicked()
{
    Forward(&ICreateHologramStep2ViewDelegate::OnCreateHologramClicked);
}

// Passed on unfiltered, unlike the unit: the presenter may hear of the same size more than once.
void CreateHologramStep2View::OnDimensionChanged()
{
    Forward(&ICreateHologramStep2ViewDelegate::OnDimensionChanged);
}

// Going from centimetres to metres, the first signal that finds the height unit at 1 differs from
// the recorded 0 and is forwarded. The signal from the other field then finds 1 against 1 and is
// dropped.
void CreateHologramStep2View::OnUnitChanged()
{
    if (TakeUnitChange())
        Forward(&ICreateHologramStep2ViewDelegate::OnUnitChanged);
}

// Reports and nothing more; the page stays as it is until the presenter acts.
void CreateHologramStep2View::OnWindowClosed()
{
    Forward(&ICreateHologramStep2ViewDelegate::OnWindowClosed);
}

void CreateHologramStep2View::OnBackClicked()
{
    Forward(&ICreateHologramStep2ViewDelegate::OnBackClicked);
}

void CreateHologramStep2View::OnShowAutoRotateSlider(bool shown)
{
    RefitForAutoRotation(shown);
}

// The status label is left out because its colour depends on the import state and belongs to
// SetStatusColour.
void CreateHologramStep2View::ApplyStyle()
{
    if (!m_frView)
        return;
    ApplyWhitePanelStyle(m_frView);
    ApplyLightPanelStyle(Attributes());
    ApplyLightPanelStyle(m_frButtons);
    steponeform::SetOwnBackground(m_wgtImportInfo, QColor(232, 233, 233));
    ApplyButtonStyle(m_btnImportFiles, ButtonStyleWhiteBordered);
    ApplyTextColorBold(m_btnImportFiles, QColor(25, 25, 25), true);
    ApplyTextColor(m_lblImportNote2, QColor(72, 72, 72));
    ApplySmallFontSize(m_lblNote, QColor(72, 72, 72));
}

} // namespace arfactory

// The caller owns the page through the returned pointer and must release it before parent is
// destroyed, as Qt would delete the page with its parent.
std::unique_ptr<ICreateHologramStep2View> CreateHologramStep2View(QWidget* parent)
{
    return std::make_unique<arfactory::CreateHologramStep2View>(parent);
}
