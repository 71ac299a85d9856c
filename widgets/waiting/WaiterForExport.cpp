#include "widgets/waiting/WaiterForExport.h"

#include "widgets/waiting/WaitingForExportDialog.h"

#include <QMetaObject>
#include <QThread>

WaiterForExport::WaiterForExport()
    : m_dialog(std::make_unique<WaitingForExportDialog>())
{
    connect(m_dialog.get(), &WaitingDialogBase::SignalShown, this, &WaiterForExport::OnDialogShown,
            Qt::QueuedConnection);
    connect(m_dialog.get(), &WaitingDialogBase::SignalCanceled, this, &WaiterForExport::OnDialogCanceled,
            Qt::QueuedConnection);
}

WaiterForExport::~WaiterForExport()
{
    m_onShown = nullptr;
    m_onCanceled = nullptr;
    m_dialog.reset();
}

void WaiterForExport::Run(std::function<void()> onShown, std::function<void()> onCanceled)
{
    m_onShown = std::move(onShown);
    m_onCanceled = std::move(onCanceled);
    m_dialog->exec();
}

void WaiterForExport::Finish()
{
    if (QThread::currentThread() == thread())
        FinishHere();
    else
        QMetaObject::invokeMethod(this, &WaiterForExport::FinishHere, Qt::QueuedConnection);
}

void WaiterForExport::FinishHere()
{
    m_dialog->hide();
    m_onShown = nullptr;
    m_onCanceled = nullptr;
}

// The callbacks run from a copy: one may call Finish, which drops them.
void WaiterForExport::OnDialogShown()
{
    if (const std::function<void()> onShown = m_onShown)
        onShown();
}

void WaiterForExport::OnDialogCanceled()
{
    if (const std::function<void()> onCanceled = m_onCanceled)
        onCanceled();
}
