/*
 * Shows an explanatory text with a link and lets the user accept or reject it. BuildForm creates
 * the widgets once, then BuildText fills the text browser, first with no link and again whenever
 * SetTermsLink supplies one. Both modes share one set of widgets, and the constructor merely hides
 * those the mode does not need. The answer comes back as the dialog result, while the check box
 * has to be read separately.
 */
#include "screens/arfactory/removebg/HowToUseRemoveBGView.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/StyleAppliers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Looks texts up under a fixed context; the tr of QObject would use the class name instead.
QString Tr(const char* text)
{
    return QCoreApplication::translate("howtouseremovebg", text);
}

const QColor kLinkColor(25, 25, 25);

QPushButton* FixedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

HowToUseRemoveBGView::HowToUseRemoveBGView(QWidget* parent, bool infoMode)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
    , m_infoMode(infoMode)
{
    // Must come first: BuildText and the visibility calls below use the widgets it creates.
    BuildForm();
    SetContent(this);
    BuildText();
    SetPreferredSize(QSize(582, 426));
    // Exactly one set shows: Ok alone in info mode, or Agree, Cancel and the check box otherwise.
    // Hidden widgets take no room in the row.
    m_ok->setVisible(m_infoMode);
    m_agree->setVisible(!m_infoMode);
    m_cancel->setVisible(!m_infoMode);
    m_dontShowAgain->setVisible(!m_infoMode);
    connect(m_agree, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

HowToUseRemoveBGView::~HowToUseRemoveBGView() = default;

void HowToUseRemoveBGView::BuildForm()
{
    setObjectName(QStringLiteral("howtouseremovebg"));
    resize(627, 429);
    setWindowTitle(Tr("AR factory"));
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    m_view = new QFrame(this);
    m_view->setObjectName(QStringLiteral("frView"));
    m_view->setFrameShape(QFrame::NoFrame);
    auto* column = new QVBoxLayout(m_view);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(10);
    column->setContentsMargins(30, 30, 30, 30);
    m_title = new QLabel(Tr("#HowToRemoveBGTitle"), m_view);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setWordWrap(true);
    column->addWidget(m_title);
    m_manual = new QTextBrowser(m_view);
    m_manual->setObjectName(QStringLiteral("txtManual"));
    m_manual->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(m_manual);
    // The second argument is a stretch factor. With 84 for the buttons below, the two add up to
    // 426, the preferred height, so at that size the frames get 342 and 84 pixels unless a minimum
    // size forces more.
    outer->addWidget(m_view, 342);

    m_buttons = new QFrame(this);
    m_buttons->setObjectName(QStringLiteral("frButtons"));
    m_buttons->setFrameShape(QFrame::NoFrame);
    auto* row = new QHBoxLayout(m_buttons);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(20);
    row->setContentsMargins(30, 20, 30, 20);
    m_dontShowAgain = new QCheckBox(Tr("#DoNotShowItAgain"), m_buttons);
    m_dontShowAgain->setObjectName(QStringLiteral("chbDontShowAgain"));
    row->addWidget(m_dontShowAgain);
    m_ok = FixedButton(m_buttons, "btnOK", Tr("Ok"));
    // Ok is the only visible widget of the row in info mode; the alignment keeps it at the right
    // edge.
    row->addWidget(m_ok, 0, Qt::AlignRight);
    m_agree = FixedButton(m_buttons, "btnAgree", Tr("Agree"));
    row->addWidget(m_agree);
    m_cancel = FixedButton(m_buttons, "btnCancel", Tr("Cancel"));
    row->addWidget(m_cancel);
    outer->addWidget(m_buttons, 84);
}

// Rebuilds the whole page from m_termsLink, so it may be called repeatedly. Link and style are
// filled in by one two-argument arg call: with chained calls, a link containing %2F would have its
// %2 taken for the style's placeholder.
void HowToUseRemoveBGView::BuildText()
{
    // Gives style="color: #191919;", as 25 is 19 in hexadecimal.
    const QString colour = QStringLiteral("style=\"color: %1;\"").arg(kLinkColor.name());
    // The link goes into an attribute value: markup in it stays text.
    const QString message =
        TranslatorMessage::Tr(QStringLiteral("#HowToRemoveBG")).arg(m_termsLink.toHtmlEscaped(), colour);
    // The message is inserted last, after the font size, so percent signs inside it are not
    // searched for placeholders again.
    const QString page = QStringLiteral("<html><head></head><style>p {font-size: %1px; line-height: 22px; "
                                        "margin-bottom: 7px; margin-top: 0px; margin-right: 10px;}</style>"
                                        "<body><p>%2</p></body></html>")
                             .arg(13)
                             .arg(message);
    m_manual->setHtml(page);
    m_manual->setOpenLinks(true);
    // Web links open in the system's browser instead of being loaded into this widget.
    m_manual->setOpenExternalLinks(true);
    // The document must be laid out before its size is read; the browser then cannot shrink below
    // it.
    m_manual->document()->adjustSize();
    m_manual->setMinimumSize(m_manual->document()->size().toSize());
}

void HowToUseRemoveBGView::SetTermsLink(const QString& link)
{
    m_termsLink = link;
    BuildText();
}

bool HowToUseRemoveBGView::IsDontShowAgainChecked() const
{
    // The choice is not stored here, so the caller must read it before destroying the dialog. In
    // info mode the box is hidden and the user cannot change it.
    return m_dontShowAgain->isChecked();
}

void HowToUseRemoveBGView::ApplyStyle()
{
    ApplyWhitePanelStyle(m_view);
    ApplyLightPanelStyle(m_buttons);
    ApplyButtonStyle(m_agree, ButtonStyleBlack);
    ApplyButtonStyle(m_ok, ButtonStyleBlack);
    ApplyButtonStyle(m_cancel, ButtonStyleDarkGrey);
    AppendStyleSheet(m_manual,
                     QStringLiteral("QTextBrowser{border: none; color: rgb(72, 72, 72); font-weight: normal;}"));
    m_manual->document()->setDocumentMargin(0);
    ApplyLargeFont(m_title);
}
