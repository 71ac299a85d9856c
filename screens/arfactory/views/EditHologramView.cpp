/*
 * Builds the edit page's form in code and links its controls to a delegate that does the actual
 * work. The constructor assembles the form, hands the attributes widget and the form to the base
 * class, and then connects signals to slots. The slots hold almost no logic: nearly all go through
 * Forward, which calls one delegate method if the delegate still exists. Look is kept apart from
 * layout: ApplyStyle sets colours and button styles through the widget pointers the constructor
 * stored.
 */
#include "screens/arfactory/views/EditHologramView.h"

#include "screens/arfactory/views/StepOneFormParts.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace arfactory {

using steponeform::Button;
using steponeform::Frame;
using steponeform::Label;

namespace {

const QColor kTitle(25, 25, 25);

} // namespace

EditHologramView::EditHologramView(QWidget* parent)
    : AttributesStepView<IEditHologramView>(parent)
{
    setObjectName(QStringLiteral("EditHologramView"));
    const char* context = "EditHologram";
    // This local tr hides QObject::tr, so texts are looked up under "EditHologram" and not under
    // the class name. A lookup has to match context and source text exactly; otherwise the text
    // appears untranslated.
    const auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    auto* form = new QWidget();
    form->setObjectName(QLatin1String(context));
    form->resize(451, 439);
    setWindowTitle(tr("AR factory"));
    auto* top = new QVBoxLayout(form);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);

    m_frView = Frame("frView");
    m_frView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The frames nested in this layout add margins of 30 of their own, so the reset button starts
    // 30 + 30 = 60 pixels from the page's left edge, while the attributes widget itself starts at
    // 30.
    auto* view = new QVBoxLayout(m_frView);
    view->setSpacing(0);
    view->setContentsMargins(30, 30, 30, 30);
    auto* attributes = new ARAttributesWidget();
    attributes->setObjectName(QStringLiteral("wgtARAttributes"));
    view->addWidget(attributes);

    m_frReset = Frame("frReset");
    auto* reset = new QHBoxLayout(m_frReset);
    reset->setSpacing(20);
    reset->setContentsMargins(30, 0, 30, 30);
    m_btnReset = Button("btnReset", tr("Reset all parameters"));
    reset->addWidget(m_btnReset);
    reset->addStretch(1);
    view->addWidget(m_frReset);

    m_frImportExport = Frame("frImportExport");
    m_frImportExport->setMinimumHeight(100);
    auto* importExport = new QVBoxLayout(m_frImportExport);
    importExport->setSpacing(20);
    importExport->setContentsMargins(30, 30, 30, 30);
    auto* wgtChangeARTitle = new QWidget();
    wgtChangeARTitle->setObjectName(QStringLiteral("wgtChangeARTitle"));
    auto* titleRow = new QHBoxLayout(wgtChangeARTitle);
    titleRow->setContentsMargins(0, 0, 0, 0);
    m_lblImportTitle = Label("lblImportTitle", tr("Change AR hologram"));
    titleRow->addWidget(m_lblImportTitle, 0, Qt::AlignLeft);
    m_btnHowToEditPNG = Button("btnHowToEditPNG", tr("#HowToEditPNG"));
    // font() gives a read-only reference, so the underline is set on a copy that then has to be
    // handed back.
    QFont underlined = m_btnHowToEditPNG->font();
    underlined.setUnderline(true);
    m_btnHowToEditPNG->setFont(underlined);
    m_btnHowToEditPNG->setLayoutDirection(Qt::LeftToRight);
    titleRow->addWidget(m_btnHowToEditPNG);
    titleRow->addStretch(1);
    importExport->addWidget(wgtChangeARTitle);
    m_lblImportNote = Label("lblImportNote", tr("#AllPngsMustBeExported"));
    m_lblImportNote->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lblImportNote->setWordWrap(true);
    importExport->addWidget(m_lblImportNote);
    auto* frImportExportButtons = Frame("frImportExportButtons");
    auto* importExportButtons = new QHBoxLayout(frImportExportButtons);
    importExportButtons->setSpacing(20);
    importExportButtons->setContentsMargins(0, 0, 0, 0);
    m_btnImportZIP = Button("btnImportZIP", tr("Import ZIP"));
    importExportButtons->addWidget(m_btnImportZIP);
    m_btnExportFiles = Button("btnExportFiles", tr("Export ZIP"));
    m_btnExportFiles->setCursor(Qt::PointingHandCursor);
    // Right-to-left direction puts the button's icon after its text; the wording itself is not
    // reversed.
    m_btnExportFiles->setLayoutDirection(Qt::RightToLeft);
    m_btnExportFiles->setIconSize(QSize(15, 8));
    importExportButtons->addWidget(m_btnExportFiles);
    // The service's name stays outside the translated part, so it reads the same in every
    // language.
    m_btnUseRemoveBG = Button("btnUseRemoveBG", tr("Use") + QStringLiteral(" remove.bg"));
    importExportButtons->addWidget(m_btnUseRemoveBG);
    importExportButtons->addStretch(1);
    importExport->addWidget(frImportExportButtons);
    view->addWidget(m_frImportExport);

    m_frButtons = Frame("frButtons");
    auto* buttons = new QHBoxLayout(m_frButtons);
    buttons->setSpacing(20);
    buttons->setContentsMargins(30, 20, 30, 20);
    m_lblNote = Label("lblNote", tr("#HologramIsAlreadyCreated"));
    m_lblNote->setWordWrap(true);
    buttons->addWidget(m_lblNote, 1);
    m_btnApply = Button("btnApply", tr("Apply changes"));
    m_btnApply->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttons->addWidget(m_btnApply);
    m_btnClose = Button("btnClose", tr("Cancel"));
    m_btnClose->setMinimumWidth(116);
    buttons->addWidget(m_btnClose);
    // The stretch factors share the height 811 to 84, about nine tenths for the page and one tenth
    // for the button bar, as far as minimum heights allow.
    top->addWidget(m_frView, 811);
    top->addWidget(m_frButtons, 84);
    AdoptAttributes(attributes);

    // The widgets were created without a parent; adding them to an installed layout gave them one,
    // so all of them belong to the form by now.
    SetContent(form);
    // The catalogue's title carries no full stop of its own.
    m_lblImportTitle->setText(m_lblImportTitle->text() + QLatin1Char('.'));

    connect(attributes, &ARAttributesWidget::SignalDimensionChanged, this, &EditHologramView::OnDimensionChanged);
    connect(attributes, &ARAttributesWidget::SignalUnitChanged, this, &EditHologramView::OnUnitChanged);
    connect(attributes, &ARAttributesWidget::SignalAutoRotationChanged, this,
            &EditHologramView::OnShowAutoRotateSlider);
    connect(m_btnReset, &QPushButton::clicked, this, &EditHologramView::OnResetClicked);
    connect(m_btnApply, &QPushButton::clicked, this, &EditHologramView::OnApplyChangesClicked);
    connect(m_btnImportZIP, &QPushButton::clicked, this, &EditHologramView::OnImportPNGClicked);
    connect(m_btnExportFiles, &QPushButton::clicked, this, &EditHologramView::OnExportPNGClicked);
    connect(m_btnUseRemoveBG, &QPushButton::clicked, this, &EditHologramView::OnUseRemoveBGClicked);
    connect(m_btnHowToEditPNG, &QPushButton::clicked, this, &EditHologramView::OnHowToEditPNGClicked);
    connect(m_btnClose, &QPushButton::clicked, this, &EditHologramView::OnCloseClicked);
}

void EditHologramView::SetDelegate(std::weak_ptr<IEditHologramViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

// lock() holds a strong reference for the length of the call, so the delegate can't be destroyed
// in the middle of it. With no delegate set, or one already gone, the call is dropped silently.
void EditHologramView::Forward(void (IEditHologramViewDelegate::*operation)())
{
    if (auto delegate = m_delegate.lock())
        ((*delegate).*operation)();
}

void EditHologramView::OnApplyChangesClicked()
{
    Forward(&IEditHologramViewDelegate::OnApplyChangesClicked);
}

void EditHologramView::OnResetClicked()
{
    Forward(&IEditHologramViewDelegate::OnResetClicked);
}

void EditHologramView::OnImportPNGClicked()
{
    Forward(&IEditHologramViewDelegate::OnImportPNGClicked);
}

void EditHologramView::OnExportPNGClicked()
{
    Forward(&IEditHologramViewDelegate::OnExportPNGClicked);
}

void EditHologramView::OnUseRemoveBGClicked()
{
    Forward(&IEditHologramViewDelegate::OnUseRemoveBGClicked);
}

// Cancel takes the same path as ReportClosed, so the delegate gets OnWindowClosed for both. The
// slot doesn't close the window itself.
void EditHologramView::OnCloseClicked()
{
    OnWindowClosed();
}

void EditHologramView::OnDimensionChanged()
{
    Forward(&IEditHologramViewDelegate::OnDimensionChanged);
}

// A unit change reaches the delegate only when TakeUnitChange() returns true; dimension changes
// are passed on without such a test.
void EditHologramView::OnUnitChanged()
{
    if (TakeUnitChange())
        Forward(&IEditHologramViewDelegate::OnUnitChanged);
}

void EditHologramView::OnWindowClosed()
{
    Forward(&IEditHologramViewDelegate::OnWindowClosed);
}

// The one slot that stays inside the view: the base class refits the page, and the delegate is not
// called from here.
void EditHologramView::OnShowAutoRotateSlider(bool shown)
{
    RefitForAutoRotation(shown);
}

void EditHologramView::OnHowToEditPNGClicked()
{
    Forward(&IEditHologramViewDelegate::OnHowToEditPNGClicked);
}

// The constructor assigns m_frView before the other widget pointers, so while it is null they all
// are, and this one test guards every use below.
void EditHologramView::ApplyStyle()
{
    if (!m_frView)
        return;
    ApplyWhitePanelStyle(m_frView);
    steponeform::SetOwnBackground(m_frImportExport, QColor(232, 233, 233));
    ApplyLightPanelStyle(m_frButtons);
    ApplyLightPanelStyle(m_frReset);
    for (QPushButton* button : {m_btnImportZIP, m_btnExportFiles, m_btnUseRemoveBG}) {
        ApplyButtonStyle(button, ButtonStyleWhiteBordered);
        ApplyTextColorBold(button, kTitle, true);
    }
    ApplyButtonStyle(m_btnApply, ButtonStyleBlack);
    ApplyButtonStyle(m_btnReset, ButtonStyleBlack);
    ApplyButtonStyle(m_btnClose, ButtonStyleDarkGrey);
    ApplyTextColorBold(m_lblImportTitle, kTitle, true);
    ApplyTextColor(m_lblImportNote, kTitle);
    ApplySmallFontSize(m_lblNote, QColor(72, 72, 72));
    ApplyButtonStyle(m_btnHowToEditPNG, ButtonStyleUnderlinedLink);
    ApplyTextColor(m_btnHowToEditPNG, kTitle);
}

} // namespace arfactory

// Inside this function the plain name means the function itself, so the class needs its namespace
// in front.
std::unique_ptr<IEditHologramView> EditHologramView(QWidget* parent)
{
    return std::make_unique<arfactory::EditHologramView>(parent);
}
