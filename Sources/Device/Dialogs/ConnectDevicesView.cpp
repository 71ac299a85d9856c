/*
 * Shows the two device switches and passes button clicks to a delegate, leaving loading, saving
 * and closing to whoever stands behind it. Stored states enter through SetCheckStates and the
 * user's choice is read back through GetCheckStates.
 */
#include "Sources/Device/Dialogs/ConnectDevicesView.h"

#include "Sources/Device/Dialogs/ConnectDevicesViewDelegate.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/style/ButtonStyle.h"
#include "widgets/style/StyleAppliers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

ConnectDevicesView::ConnectDevicesView(const std::shared_ptr<IConnectDevicesViewDelegate>& delegate,
                                       QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
    , m_delegate(delegate)
{
    m_form.setupUi(this);
    SetContent(m_form.frMain);
    SetPreferredSize(QSize(580, 207));
    connect(m_form.btnOk, &QPushButton::clicked, this, &ConnectDevicesView::OnOk);
    connect(m_form.btnCancel, &QPushButton::clicked, this, &ConnectDevicesView::OnCancel);
    connect(m_form.chbCanonLiveView, &QCheckBox::toggled, this, &ConnectDevicesView::OnCanonToggled);
}

void ConnectDevicesView::OnOk()
{
    // The lock keeps the delegate alive for the length of the call; once it is gone, a click does
    // nothing.
    if (const std::shared_ptr<IConnectDevicesViewDelegate> delegate = m_delegate.lock())
        delegate->OnOkClicked();
}

void ConnectDevicesView::OnCancel()
{
    if (const std::shared_ptr<IConnectDevicesViewDelegate> delegate = m_delegate.lock())
        delegate->OnCancelClicked();
}

ConnectDevicesFlags ConnectDevicesView::GetCheckStates() const
{
    ConnectDevicesFlags flags;
    flags.canon = m_form.chbCanonLiveView->isChecked();
    flags.photomechanics = m_form.chbPhotomechanics->isChecked();
    return flags;
}

void ConnectDevicesView::SetCheckStates(const ConnectDevicesFlags& flags)
{
    // setChecked emits toggled before it returns when the state changes, so the flag must span the
    // calls. Without it, showing a stored Canon switch that is on would raise the warning.
    m_updating = true;
    m_form.chbCanonLiveView->setChecked(flags.canon);
    m_form.chbPhotomechanics->setChecked(flags.photomechanics);
    m_updating = false;
}

void ConnectDevicesView::OnCanonToggled(bool checked)
{
    // Only a tick made by the user gets past this test; unticking is silent.
    if (!checked || m_updating)
        return;
    // The box only informs: its result is not used, and the switch stays ticked.
    VexaMessageBox warning(QStringLiteral("#CanonWarning"), nullptr);
    ExecMessageBox(&warning);
}

void ConnectDevicesView::ApplyStyle()
{
    ApplyLargeFont(m_form.lblConnectDevices);
    ApplyWhitePanelStyle(m_form.frMain);
    ApplyLightPanelStyle(m_form.frButtons);
    ApplyButtonStyle(m_form.btnCancel, ButtonStyleDarkGrey);
}

void ConnectDevicesView::closeEvent(QCloseEvent* event)
{
    if (isEnabled())
        event->accept();
    else
        event->ignore();
}
