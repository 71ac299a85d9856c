/*
 * Builds the name dialog in code and passes its save press to a weakly held delegate, whose answer
 * decides whether the dialog closes. The constructor creates the widgets, hands their frame to the
 * base dialog as its content, connects the two buttons and puts on the save-as texts. A caller
 * that wants to rename calls SetMode(true) afterwards. The typed text goes out through GetName
 * unchecked, so the decision on it lies with the delegate alone.
 */
#include "screens/naming/NameVXMView.h"

#include "widgets/dialogs/DialogFlags.h"
#include "widgets/dialogs/FitWidgetToContent.h"
#include "widgets/inputs/BarCodeLineEdit.h"
#include "widgets/style/ButtonStyle.h"
#include "widgets/style/StyleAppliers.h"
#include "widgets/validation/FieldRules.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The form's own texts, and those of the two modes.
const char* const kFormContext = "NameVXM";
const char* const kContext = "NameVXMView";
} // namespace

NameVXMView::NameVXMView(std::weak_ptr<INameVXMViewDelegate> delegate, QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
    , m_delegate(std::move(delegate))
{
    setObjectName(QStringLiteral("NameVXM"));
    SetPreferredSize(QSize(582, 212));
    resize(249, 172);
    // BuildForm sets the widget pointers, so it has to run before the connects and SetMode, which
    // use them.
    QWidget* content = BuildForm();
    setWindowTitle(QCoreApplication::translate(kFormContext, "Rename"));
    SetContent(content);
    connect(m_btnSave, &QPushButton::clicked, this, &NameVXMView::OnClickSave);
    connect(m_btnCancel, &QPushButton::clicked, this, &NameVXMView::OnClickCancel);
    FitWidgetToContent(content);
    // Replaces the "Rename" title set above and the form's own label and button texts, so a dialog
    // whose mode is never set reads "Save as".
    SetMode(false);
}

// The widgets belong to their Qt parents and go with the dialog; the members only point at them.
// The returned frame holds both the upper part and the button row.
QWidget* NameVXMView::BuildForm()
{
    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    auto* frMain = new QFrame(this);
    frMain->setObjectName(QStringLiteral("frMain"));
    m_frMain = frMain;
    dialogLayout->addWidget(frMain);
    auto* mainLayout = new QVBoxLayout(frMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    auto* frUp = new QFrame(frMain);
    frUp->setObjectName(QStringLiteral("frUp"));
    // A click beside the line takes the focus away from it.
    frUp->setFocusPolicy(Qt::ClickFocus);
    auto* upLayout = new QVBoxLayout(frUp);
    upLayout->setContentsMargins(28, 30, 32, 34);
    upLayout->setSpacing(12);
    m_lblFileName = new QLabel(QCoreApplication::translate(kFormContext, "Filename"), frUp);
    m_lblFileName->setObjectName(QStringLiteral("lblFileName"));
    QFont bold = m_lblFileName->font();
    bold.setBold(true);
    m_lblFileName->setFont(bold);
    m_lblFileName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_txtFileName = new BarCodeLineEdit(frUp);
    m_txtFileName->setObjectName(QStringLiteral("txtFileName"));
    // 522 is the preferred width of 582 less the side margins of 28 and 32. A base size is no
    // limit: the layout still decides the real width.
    m_txtFileName->setBaseSize(522, 44);
    m_txtFileName->setFocusPolicy(Qt::StrongFocus);
    m_txtFileName->setContextMenuPolicy(Qt::NoContextMenu);
    m_txtFileName->setStyleSheet(QString());
    upLayout->addWidget(m_lblFileName);
    upLayout->addWidget(m_txtFileName);
    // The stretches 128 here and 84 for the button row add up to the preferred height of 212.
    mainLayout->addWidget(frUp, 128);

    auto* frButtons = new QFrame(frMain);
    frButtons->setObjectName(QStringLiteral("frButtons"));
    m_frButtons = frButtons;
    auto* buttons = new QHBoxLayout(frButtons);
    buttons->setContentsMargins(28, 20, 26, 20);
    buttons->setSpacing(20);
    m_lblDescription = new QLabel(frButtons);
    m_lblDescription->setObjectName(QStringLiteral("lblDescription"));
    m_btnSave = new QPushButton(QCoreApplication::translate(kFormContext, "Save"), frButtons);
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    QFont normal = m_btnSave->font();
    normal.setBold(false);
    m_btnSave->setFont(normal);
    // Enter presses a dialog's default button, so a name can be saved from the keyboard.
    m_btnSave->setDefault(true);
    m_btnCancel = new QPushButton(QCoreApplication::translate(kFormContext, "Cancel"), frButtons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setMinimumSize(0, 0);
    m_btnCancel->setFont(normal);
    // The label takes the spare width, which keeps both buttons at the right edge.
    buttons->addWidget(m_lblDescription, 1);
    buttons->addWidget(m_btnSave);
    buttons->addWidget(m_btnCancel);
    mainLayout->addWidget(frButtons, 84);
    return frMain;
}

// The base version is not called, so it cannot replace the title that SetMode gave.
void NameVXMView::SetDefaultTitle()
{
    ApplyWhitePanelStyle(m_frMain);
    ApplyLightPanelStyle(m_frButtons);
    ApplyButtonStyle(m_btnSave, ButtonStyleBlack);
    ApplyButtonStyle(m_btnCancel, ButtonStyleDarkGrey);
    ApplyLineEditPadding(m_txtFileName);
    // A name becomes the model's title on upload: the title's limit holds.
    m_txtFileName->setMaxLength(fieldvalidation::GetFieldLengthLimits(fieldvalidation::UploadTitle).second);
}

// Empty because SetDefaultTitle sets the looks; the override also keeps the base version from
// running.
void NameVXMView::ApplyStyle()
{
}

// A line edit cuts text at its maximum length, so once SetDefaultTitle has set the limit a longer
// name is stored shortened.
void NameVXMView::SetName(const QString& name)
{
    m_txtFileName->setText(name);
}

QString NameVXMView::GetName() const
{
    return m_txtFileName->text();
}

// Defined here because the header only declares BarCodeLineEdit, and the conversion to QLineEdit
// needs the full type.
QLineEdit* NameVXMView::NameLine() const
{
    return m_txtFileName;
}

// The label above the line gets the same text as the window title.
void NameVXMView::SetMode(bool rename)
{
    const QString title = rename ? QCoreApplication::translate(kContext, "Rename 3D View")
                                 : QCoreApplication::translate(kContext, "Save as");
    setWindowTitle(title);
    m_lblFileName->setText(title);
    m_btnSave->setText(rename ? QCoreApplication::translate(kContext, "Rename")
                              : QCoreApplication::translate(kContext, "Save"));
}

void NameVXMView::OnClickSave()
{
    // The presenter may be gone already; then the press does nothing.
    if (auto delegate = m_delegate.lock()) {
        // The locked pointer keeps the delegate alive during the call. On false the dialog stays
        // open with the typed name in place.
        if (delegate->OnSave())
            accept();
    }
}

void NameVXMView::OnClickCancel()
{
    reject();
}
