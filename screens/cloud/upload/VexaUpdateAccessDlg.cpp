/*
 * Shows a small modal dialog with one access box and the buttons Update and Cancel. The
 * constructor builds the layout and wires the buttons straight to accept and reject. A caller runs
 * Exec with the row to start from and, if it returns true, reads the choice with GetAccess, which
 * takes it from the box itself.
 */
#include "screens/cloud/upload/VexaUpdateAccessDlg.h"

#include "widgets/choosers/ComboBoxAccess.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/ButtonStyle.h"
#include "widgets/style/StyleAppliers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Makes a frame that draws no border, so it serves only to group widgets and carry a panel style.
QFrame* PlainFrame(const char* name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
    return frame;
}

} // namespace

VexaUpdateAccessDlg::VexaUpdateAccessDlg(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    // A name that has already been set is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("VexaUpdateAccessDlg"));
    resize(376, 165);
    setStyleSheet(QString());
    setWindowTitle(tr("Change Listing Type"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    m_main = PlainFrame("frMain", this);
    auto* mainLayout = new QVBoxLayout(m_main);
    mainLayout->setObjectName(QStringLiteral("verticalLayout"));
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    auto* accessFrame = PlainFrame("frAccess", m_main);
    auto* accessLayout = new QHBoxLayout(accessFrame);
    accessLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    accessLayout->setSpacing(0);
    accessLayout->setContentsMargins(30, 40, 30, 30);
    m_access = new ComboBoxAccess(accessFrame);
    m_access->setObjectName(QStringLiteral("cmbAccess"));
    accessLayout->addWidget(m_access, 30);

    m_buttonsFrame = PlainFrame("frBtns", m_main);
    auto* buttonsLayout = new QHBoxLayout(m_buttonsFrame);
    buttonsLayout->setObjectName(QStringLiteral("horizontalLayout"));
    buttonsLayout->setSpacing(20);
    buttonsLayout->setContentsMargins(30, 25, 30, 25);
    // The expanding spacer takes the spare width and pushes both buttons to the right.
    buttonsLayout->addItem(new QSpacerItem(150, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_update = new QPushButton(tr("Update"), m_buttonsFrame);
    m_update->setObjectName(QStringLiteral("btnUpdate"));
    // Keeps Enter from triggering the update merely because this is a button in a dialog.
    m_update->setAutoDefault(false);
    m_update->setDefault(false);
    m_cancel = new QPushButton(tr("Cancel"), m_buttonsFrame);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setAutoDefault(false);
    buttonsLayout->addWidget(m_update);
    buttonsLayout->addWidget(m_cancel);

    mainLayout->addWidget(accessFrame);
    mainLayout->addWidget(m_buttonsFrame);
    outer->addWidget(m_main);

    SetContent(m_main);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_update, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_access, QOverload<int>::of(&QComboBox::activated), this, &VexaUpdateAccessDlg::OnCmbAccessClick);
}

void VexaUpdateAccessDlg::ApplyStyle()
{
    ApplyButtonStyle(m_update, ButtonStyleBlack);
    ApplyButtonStyle(m_cancel, ButtonStyleDarkGrey);
    ApplyWhitePanelStyle(m_main);
    ApplyLightPanelStyle(m_buttonsFrame);
}

// Blocks until the dialog closes. The preset is a row of the box and is not brought into range
// here; a number without a row leaves no current item, and GetAccess then gives 0. Setting it does
// not emit activated.
bool VexaUpdateAccessDlg::Exec(int presetType)
{
    m_access->setCurrentIndex(presetType);
    return exec() == QDialog::Accepted;
}

// Gives the data of the current item, or 0 when there is none or it is not a number. After a
// cancel it still returns whatever the user last picked, so check the result of Exec first.
int VexaUpdateAccessDlg::GetAccess() const
{
    bool ok = false;
    const int access = m_access->currentData().toInt(&ok);
    return ok ? access : 0;
}

// Connected to activated, which setCurrentIndex does not emit, so this call cannot start a loop.
void VexaUpdateAccessDlg::OnCmbAccessClick(int index)
{
    // The picked item stays current; GetAccess reads it from there.
    m_access->setCurrentIndex(index);
}
