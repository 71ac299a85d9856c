#include "widgets/waiting/WaitingDialogBase.h"

#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/StyleAppliers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

WaitingDialogBase::WaitingDialogBase(QWidget* parent, const char* title, const char* status)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    m_form.Setup(this);
    SetContent(m_form.frMain);
    setWindowTitle(QCoreApplication::translate("VexaWaitingDlg", title));
    m_form.lblStatus->setText(QCoreApplication::translate("VexaWaitingDlg", status));
    setWindowFlags(DefaultDialogFlags);
    setModal(true);
    connect(m_form.btnCancel, &QPushButton::clicked, this, &WaitingDialogBase::SignalCanceled, Qt::QueuedConnection);
}

void WaitingDialogBase::ShowEvent(QShowEvent* event)
{
    IVexaDialogWidget::ShowEvent(event);
    emit SignalShown();
}

void WaitingDialogBase::ApplyStyle()
{
    ApplyWhitePanelStyle(m_form.frView);
    ApplyLightPanelStyle(m_form.frButtons);
    ApplyButtonStyle(m_form.btnCancel, ButtonStyleBlack);
}

void WaitingDialogBase::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void WaitingDialogBase::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    IVexaDialogWidget::keyPressEvent(event);
}
