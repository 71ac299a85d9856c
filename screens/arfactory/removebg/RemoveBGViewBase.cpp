#include "screens/arfactory/removebg/RemoveBGViewBase.h"

#include "widgets/dialogs/DialogFlags.h"

#include <QCloseEvent>

RemoveBGViewBase::RemoveBGViewBase(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
}

RemoveBGViewBase::~RemoveBGViewBase() = default;

void RemoveBGViewBase::SetEnabled(bool enabled)
{
    setEnabled(enabled);
}

void RemoveBGViewBase::OnCancelClicked()
{
    reject();
}

void RemoveBGViewBase::reject()
{
    OnWindowClosed();
}

void RemoveBGViewBase::closeEvent(QCloseEvent* event)
{
    // The presenter disables the page while a service call runs; the page
    // must stay until the call has come back.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    OnWindowClosed();
}

void RemoveBGViewBase::CloseDialog()
{
    QDialog::reject();
}
