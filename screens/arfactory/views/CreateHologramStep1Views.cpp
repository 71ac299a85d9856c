/*
 * Builds the two pages of the wizard's first step in code and turns clicks into presenter calls.
 * Each constructor lays out a form without a parent, passes it to SetContent and then connects the
 * buttons. A click ends in Forward, which locks the weak delegate and calls one operation on it;
 * the pages do no export or navigation themselves. Escape, the window's close button and Cancel
 * lead to the same OnWindowClosed report. ApplyStyle holds most of the colours, apart from the
 * layout code.
 */
#include "screens/arfactory/views/CreateHologramStep1Views.h"

#include "screens/arfactory/views/StepOneFormParts.h"
#include "widgets/hologram/HologramStepsWidget.h"
#include "widgets/hologram/ProcessStepWidget.h"
#include "widgets/icons/SvgLoading.h"
#include "widgets/style/StyleAppliers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

// Outside any namespace, as the resource initialiser demands.
static void InitStepOneIcons()
{
    // Qt needs this call when the icons are compiled into a static library, where the linker may
    // otherwise drop their registration and ":/" paths find nothing.
    Q_INIT_RESOURCE(stepone_icons);
}

namespace arfactory {

using steponeform::Button;
using steponeform::SetArrow;

namespace {

// Shared by the ApplyStyle of both pages, so titles and notes match when the wizard moves from one
// to the other.
const QColor kTitle(25, 25, 25);
const QColor kNote(72, 72, 72);

// A null parent is fine for widgets that go into a layout: once the layout belongs to a widget, it
// reparents them and Qt's ownership takes over.
QFrame* Frame(const char* name, QWidget* parent = nullptr)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

// Made without a parent as well; the layout that takes the label gives it one.
QLabel* Label(const char* name, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Fixed in width but free in height, so the layout's stretch decides how long the line gets. Its
// colour comes from ApplyStyle.
QFrame* VerticalLine(const char* name)
{
    auto* line = Frame(name);
    line->setFrameShape(QFrame::VLine);
    line->setFixedWidth(2);
    return line;
}

// The icon at its own size; an icon the resources lack leaves the label empty.
void LoadIcon(QLabel* label, const QString& path)
{
    // The static initialiser runs once, on the first icon loaded. The comma expression turns the
    // void call into a value the flag can hold, and the cast below keeps the compiler from warning
    // of an unused variable.
    static const bool loaded = (InitStepOneIcons(), true);
    (void)loaded;
    // The renderer serves for the validity check and the natural size; the pixmap itself comes
    // from LoadSvgPixmap, which is given the same path.
    QSvgRenderer renderer(path);
    if (renderer.isValid())
        label->setPixmap(LoadSvgPixmap(path, renderer.defaultSize()));
}

} // namespace

// Qt::Tool asks for a tool window, which the window system keeps above its parent.
ARFactoryPageDialog::ARFactoryPageDialog(QWidget* parent)
    : IVexaDialogWidget(parent, Qt::Tool)
{
}

// The base reject is left out on purpose of the close rule: it would hide the dialog before the
// presenter has decided. On a disabled page Escape has no effect at all.
void ARFactoryPageDialog::reject()
{
    if (isEnabled())
        ReportClosed();
}

// Also reached from CloseView, since close() sends this event. A presenter that has disabled the
// page must enable it again before calling CloseView, or the request is ignored and the page stays
// open.
void ARFactoryPageDialog::closeEvent(QCloseEvent* event)
{
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // QDialog's own handler is not called: it closes by way of reject, which here reports but does
    // not hide, so the page would stay open. A presenter that answers an Escape or Cancel report
    // with CloseView gets OnWindowClosed a second time from here and must cope with that.
    event->accept();
    ReportClosed();
}

CreateHologramStep1MainView::CreateHologramStep1MainView(QWidget* parent)
    : ARFactoryPageDialog(parent)
{
    setObjectName(QStringLiteral("CreateHologramStep1MainView"));
    // Serves both as the translation context and as the form's object name. With a changed name
    // the lookups fail and translate returns its source text, so a key such as "#HowToEditPNG"
    // would appear on the button as it stands.
    const char* context = "CreateHologramStep1ExportWay";
    const auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    auto* form = new QWidget();
    form->setObjectName(QLatin1String(context));
    form->resize(465, 417);
    setWindowTitle(tr("AR factory"));
    auto* top = new QVBoxLayout(form);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);

    m_frView = Frame("frView");
    auto* view = new QVBoxLayout(m_frView);
    view->setSpacing(20);
    view->setContentsMargins(30, 31, 30, 20);
    m_steps = new HologramStepsWidget();
    m_steps->setObjectName(QStringLiteral("frSteps"));
    m_steps->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    view->addWidget(m_steps);

    m_frMenu = Frame("frMenu");
    m_frMenu->setMinimumHeight(200);
    auto* menu = new QHBoxLayout(m_frMenu);
    menu->setSpacing(20);
    menu->setContentsMargins(31, 30, 31, 30);
    // Adds one choice to the menu row: icon, wrapped note, button. The note label goes out through
    // noteLabel because ApplyStyle needs it later, while the button is made by the caller, which
    // connects it further down. Columns appear in call order, so the first call, the OR divider
    // and the second call must keep their sequence.
    const auto column = [&](const char* iconName, const char* noteName, const QString& note, QLabel** noteLabel,
                            QPushButton* button, const QString& icon) {
        auto* layout = new QVBoxLayout();
        auto* iconLabel = Label(iconName, QString());
        iconLabel->setMinimumSize(10, 10);
        iconLabel->setAlignment(Qt::AlignCenter);
        LoadIcon(iconLabel, icon);
        *noteLabel = Label(noteName, note);
        (*noteLabel)->setMaximumWidth(380);
        (*noteLabel)->setAlignment(Qt::AlignCenter);
        (*noteLabel)->setWordWrap(true);
        layout->addWidget(iconLabel);
        layout->addWidget(*noteLabel);
        layout->addWidget(button, 0, Qt::AlignHCenter);
        // Here the column's widgets get their parent: a layout that belongs to no widget cannot
        // give one, and joining the menu's layout hands them to m_frMenu.
        menu->addLayout(layout);
    };
    auto* btnExportPNG = Button("btnExportPNG", tr("Export PNG"));
    column("lblExportPNGIcon", "lblExportPNGNote", tr("#ARFactoryExportPNGNote"), &m_lblExportPNGNote, btnExportPNG,
           QStringLiteral(":/Revidovuz/icons/grey/arfactory/export_png.svg"));
    auto* middle = new QVBoxLayout();
    middle->setSpacing(8);
    m_frTopLine = VerticalLine("frTopLine");
    m_lblOR = Label("lblOR", tr("OR"));
    m_lblOR->setAlignment(Qt::AlignCenter);
    m_frBottomLine = VerticalLine("frBottomLine");
    // Both lines have stretch 1 and the label between them has none, so the spare height is split
    // evenly and OR stays in the middle.
    middle->addWidget(m_frTopLine, 1, Qt::AlignHCenter);
    middle->addWidget(m_lblOR);
    middle->addWidget(m_frBottomLine, 1, Qt::AlignHCenter);
    menu->addLayout(middle);
    // The verb alone is translated; the service's name is joined after it and stays the same in
    // any language.
    auto* btnUseRemoveBG = Button("btnUseRemoveBG", tr("Use") + QStringLiteral(" remove.bg"));
    column("lblUseRemoveBGIcon", "lblUseRemoveBGNote", tr("#ARFactoryUseRemoveBGNote"), &m_lblUseRemoveBGNote,
           btnUseRemoveBG, QStringLiteral(":/Revidovuz/icons/grey/arfactory/use_removebg.svg"));
    view->addWidget(m_frMenu);

    auto* frBtns = Frame("frBtns");
    frBtns->setMinimumHeight(20);
    auto* btns = new QHBoxLayout(frBtns);
    btns->setSpacing(0);
    btns->setContentsMargins(0, 0, 0, 0);
    m_btnHowToEditPNG = Button("btnHowToEditPNG", tr("#HowToEditPNG"));
    // font() gives read access, so a copy is changed and set back; the family and size stay as
    // they were.
    QFont underlined = m_btnHowToEditPNG->font();
    underlined.setUnderline(true);
    m_btnHowToEditPNG->setFont(underlined);
    m_btnHowToEditPNG->setLayoutDirection(Qt::RightToLeft);
    btns->addWidget(m_btnHowToEditPNG);
    btns->addStretch(1);
    m_btnCreateHologram = Button("btnCreateHologram", tr("Create hologram"));
    SetArrow(m_btnCreateHologram, ":/Revidovuz/icons/grey/arfactory/arrow.svg", true);
    btns->addWidget(m_btnCreateHologram);
    view->addWidget(frBtns);

    m_lblOrderNote = Label("lblOrderNote", QString());
    m_lblOrderNote->setAlignment(Qt::AlignCenter);
    m_lblOrderNote->setWordWrap(true);
    // The label opens a clicked link itself through the desktop's handler, so the order note needs
    // no signal and no delegate operation.
    m_lblOrderNote->setOpenExternalLinks(true);
    m_lblOrderNote->setTextFormat(Qt::RichText);
    view->addWidget(m_lblOrderNote);

    m_frButtons = Frame("frButtons");
    auto* buttons = new QHBoxLayout(m_frButtons);
    buttons->setContentsMargins(30, 20, 30, 20);
    m_lblNote = Label("lblNote", tr("#CreateHologramNote"));
    m_lblNote->setWordWrap(true);
    buttons->addWidget(m_lblNote, 1);
    m_btnCancel = Button("btnCancel", tr("Cancel"));
    buttons->addWidget(m_btnCancel);
    // The stretch factors add up to 564, the height given to SetPreferredSize below. At that
    // height the body gets 480 and the button row 84, as far as their minimum sizes allow; at
    // other heights the ratio holds.
    top->addWidget(m_frView, 480);
    top->addWidget(m_frButtons, 84);

    SetContent(form);
    SetPreferredSize(QSize(660, 564));
    m_lblOrderNote->setText(steponeform::OrderNoteText());
    // The progress line grows along the wizard: 17 here, 33 on the export page and 100 on step
    // two. A page added between them needs a value that keeps this order.
    m_steps->GetProgressLine()->setValue(17);
    m_steps->GetFirstStep()->SetActive(true);
    // Makes the second step a shortcut: its click is connected below to the same operation as the
    // Create hologram button.
    m_steps->GetSecondStep()->SetClickable(true);

    // Passing this as the context object ends the connections with the page, so the lambdas cannot
    // run on a destroyed one.
    connect(btnExportPNG, &QPushButton::clicked, this,
            [this] { Forward(&ICreateHologramStep1MainViewDelegate::OnExportPNGClicked); });
    connect(btnUseRemoveBG, &QPushButton::clicked, this,
            [this] { Forward(&ICreateHologramStep1MainViewDelegate::OnUseRemoveBGClicked); });
    connect(m_btnCreateHologram, &QPushButton::clicked, this,
            [this] { Forward(&ICreateHologramStep1MainViewDelegate::OnCreateHologramClicked); });
    connect(m_steps->GetSecondStep(), &ProcessStepWidget::SignalLeftMouseButtonClick, this,
            [this] { Forward(&ICreateHologramStep1MainViewDelegate::OnCreateHologramClicked); });
    connect(m_btnHowToEditPNG, &QPushButton::clicked, this,
            [this] { Forward(&ICreateHologramStep1MainViewDelegate::OnHowToEditPNGClicked); });
    // Reports without closing, like Escape. No enabled check is needed here, because disabling the
    // page disables its buttons too.
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { ReportClosed(); });
}

// May be called again to change the presenter. With an empty or expired pointer the page still
// works, but its clicks go nowhere.
void CreateHologramStep1MainView::SetDelegate(std::weak_ptr<ICreateHologramStep1MainViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

// The locked pointer keeps the presenter alive until the call returns, even if the operation
// releases its last other owner. The dereference is spelled out because shared_ptr has no ->*
// operator; the call through the member pointer is still virtual.
void CreateHologramStep1MainView::Forward(void (ICreateHologramStep1MainViewDelegate::*operation)())
{
    if (auto delegate = m_delegate.lock())
        ((*delegate).*operation)();
}

// The common end of reject, closeEvent and the Cancel button.
void CreateHologramStep1MainView::ReportClosed()
{
    Forward(&ICreateHologramStep1MainViewDelegate::OnWindowClosed);
}

void CreateHologramStep1MainView::ApplyStyle()
{
    // Null until the constructor has made the form, and before that there is nothing to style.
    if (!m_frView)
        return;
    ApplyWhitePanelStyle(m_frView);
    ApplyLightPanelStyle(m_frButtons);
    ApplyLightPanelStyle(m_frMenu);
    ApplyButtonStyle(m_btnCreateHologram, ButtonStyleLink);
    ApplyButtonStyle(m_btnCreateHologram, ButtonStyleUnderlinedLink);
    ApplyTextColorBold(m_btnCreateHologram, kTitle, true);
    ApplyButtonStyle(m_btnCancel, ButtonStyleDarkGrey);
    ApplyButtonStyle(m_btnHowToEditPNG, ButtonStyleUnderlinedLink);
    ApplyTextColor(m_btnHowToEditPNG, kTitle);
    ApplyTextColor(m_lblExportPNGNote, kNote);
    ApplyTextColor(m_lblUseRemoveBGNote, kNote);
    ApplySmallFontSize(m_lblOrderNote, QColor(105, 105, 105));
    ApplySmallFontSize(m_lblNote, kNote);
    // QColor::name gives the hexadecimal form: 220 is dc, so %1 becomes #dcdcdc. The line is drawn
    // as a filled background, and "border: none" removes the frame's own VLine drawing.
    const QString line = QStringLiteral("QFrame{background-color: %1; border: none;}").arg(QColor(220, 220, 220).name());
    AppendStyleSheet(m_frTopLine, line);
    AppendStyleSheet(m_frBottomLine, line);
    ApplyLargeFontSize(m_lblOR);
    ApplyTextColorBold(m_lblOR, QColor(165, 165, 165), true);
}

// Built in the same way as the first page, with its own translation context, so a text that both
// pages use, such as "Cancel", is looked up separately for each.
CreateHologramStep1ExportView::CreateHologramStep1ExportView(QWidget* parent)
    : ARFactoryPageDialog(parent)
{
    setObjectName(QStringLiteral("CreateHologramStep1ExportView"));
    const char* context = "createhologramstep1export";
    const auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    auto* form = new QWidget();
    form->setObjectName(QLatin1String(context));
    form->resize(532, 394);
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

    m_frExportFiles = Frame("frExportFiles");
    m_frExportFiles->setMinimumHeight(200);
    auto* files = new QVBoxLayout(m_frExportFiles);
    files->setSpacing(15);
    files->setContentsMargins(30, 25, 30, 30);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(10);
    texts->setSizeConstraint(QLayout::SetFixedSize);
    m_lblExportTitle = Label("lblExportTitle", tr("#ExportPngsFrom3DView"));
    m_lblExportNote = Label("lblExportNote", tr("#ExportNote"));
    m_lblExportNote->setWordWrap(true);
    texts->addWidget(m_lblExportTitle);
    texts->addWidget(m_lblExportNote);
    files->addLayout(texts);
    auto* btnExportZIP = Button("btnExportZIP", tr("Export ZIP with PNG files"));
    btnExportZIP->setCursor(Qt::PointingHandCursor);
    // The left alignment keeps the button at its own width; without it the layout would stretch
    // the button across the frame.
    files->addWidget(btnExportZIP, 0, Qt::AlignLeft);
    view->addWidget(m_frExportFiles);

    auto* frBackNext = Frame("frBackNext");
    auto* backNext = new QHBoxLayout(frBackNext);
    backNext->setSpacing(0);
    backNext->setContentsMargins(0, 0, 0, 0);
    // Both navigation buttons start without border or fill; ApplyStyle later gives them the link
    // style.
    const QString transparent = QStringLiteral("QPushButton{border:none; background: transparent;}");
    m_btnBack = Button("btnBack", tr("Back"));
    m_btnBack->setCursor(Qt::PointingHandCursor);
    m_btnBack->setStyleSheet(transparent);
    SetArrow(m_btnBack, ":/Revidovuz/icons/grey/arfactory/arrow_left.svg", false);
    backNext->addWidget(m_btnBack);
    backNext->addStretch(1);
    m_btnCreateHologram = Button("btnCreateHologram", tr("Create hologram"));
    m_btnCreateHologram->setCursor(Qt::PointingHandCursor);
    m_btnCreateHologram->setStyleSheet(transparent);
    SetArrow(m_btnCreateHologram, ":/Revidovuz/icons/grey/arfactory/arrow.svg", true);
    backNext->addWidget(m_btnCreateHologram);
    view->addWidget(frBackNext);

    m_frButtons = Frame("frButtons");
    auto* buttons = new QHBoxLayout(m_frButtons);
    buttons->setSpacing(30);
    buttons->setContentsMargins(30, 20, 30, 20);
    m_lblNote = Label("lblNote", tr("#CreateHologramNote"));
    m_lblNote->setWordWrap(true);
    buttons->addWidget(m_lblNote, 1);
    m_btnClose = Button("btnClose", tr("Cancel"));
    buttons->addWidget(m_btnClose);
    // Here too the factors match the preferred height: 398 + 84 = 482.
    top->addWidget(m_frView, 398);
    top->addWidget(m_frButtons, 84);

    m_steps->GetFirstStep()->SetActive(true);
    m_steps->GetSecondStep()->SetClickable(true);
    m_steps->GetProgressLine()->setValue(33);
    SetContent(form);
    SetPreferredSize(QSize(582, 482));

    // The connections go to public slots, so the same paths can be driven without a click.
    connect(btnExportZIP, &QPushButton::clicked, this, &CreateHologramStep1ExportView::OnExportClicked);
    connect(m_btnCreateHologram, &QPushButton::clicked, this, &CreateHologramStep1ExportView::OnCreateHologramClicked);
    connect(m_steps->GetSecondStep(), &ProcessStepWidget::SignalLeftMouseButtonClick, this,
            &CreateHologramStep1ExportView::OnCreateHologramClicked);
    connect(m_btnBack, &QPushButton::clicked, this, &CreateHologramStep1ExportView::OnBackClicked);
    connect(m_btnClose, &QPushButton::clicked, this, &CreateHologramStep1ExportView::OnCloseClicked);
}

void CreateHologramStep1ExportView::SetDelegate(std::weak_ptr<ICreateHologramStep1ExportViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

// Same weak hand-off as on the first page: without a live presenter the action is dropped
// silently.
void CreateHologramStep1ExportView::Forward(void (ICreateHologramStep1ExportViewDelegate::*operation)())
{
    if (auto delegate = m_delegate.lock())
        ((*delegate).*operation)();
}

// The page does not disable itself, so a further click reports again until SetViewEnabled(false)
// is called.
void CreateHologramStep1ExportView::OnExportClicked()
{
    Forward(&ICreateHologramStep1ExportViewDelegate::OnExportClicked);
}

// Leaves the page visible; hiding it is up to the presenter.
void CreateHologramStep1ExportView::OnCloseClicked()
{
    OnWindowClosed();
}

void CreateHologramStep1ExportView::OnCreateHologramClicked()
{
    Forward(&ICreateHologramStep1ExportViewDelegate::OnCreateHologramClicked);
}

void CreateHologramStep1ExportView::OnBackClicked()
{
    Forward(&ICreateHologramStep1ExportViewDelegate::OnBackClicked);
}

// ReportClosed leads here as well, so Escape, the close button and Cancel share this report. A
// direct call bypasses the enabled check that reject and closeEvent make.
void CreateHologramStep1ExportView::OnWindowClosed()
{
    Forward(&ICreateHologramStep1ExportViewDelegate::OnWindowClosed);
}

void CreateHologramStep1ExportView::ApplyStyle()
{
    if (!m_frView)
        return;
    ApplyWhitePanelStyle(m_frView);
    ApplyLightPanelStyle(m_frButtons);
    ApplyLightPanelStyle(m_frExportFiles);
    ApplyButtonStyle(m_btnCreateHologram, ButtonStyleLink);
    ApplyTextColorBold(m_btnCreateHologram, kTitle, true);
    ApplyButtonStyle(m_btnBack, ButtonStyleLink);
    ApplyTextColorBold(m_btnBack, kTitle, true);
    ApplyButtonStyle(m_btnClose, ButtonStyleDarkGrey);
    ApplyTextColorBold(m_lblExportTitle, kTitle, true);
    ApplyTextColor(m_lblExportNote, kNote);
    ApplySmallFontSize(m_lblNote, kNote);
}

} // namespace arfactory

// The global function has the name of the class it makes, so the class must be qualified here. The
// returned pointer owns the page although parent is its Qt parent too: it has to be released
// before the parent is destroyed, since Qt deletes children along with their parent.
std::unique_ptr<ICreateHologramStep1MainView> CreateHologramStep1MainView(QWidget* parent)
{
    return std::make_unique<arfactory::CreateHologramStep1MainView>(parent);
}

// Same naming and ownership rules as the factory above.
std::unique_ptr<ICreateHologramStep1ExportView> CreateHologramStep1ExportView(QWidget* parent)
{
    return std::make_unique<arfactory::CreateHologramStep1ExportView>(parent);
}
