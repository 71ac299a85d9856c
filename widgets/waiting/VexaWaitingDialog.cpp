#include "widgets/waiting/VexaWaitingDialog.h"

#include <QtGlobal>

VexaWaitingDialog::VexaWaitingDialog(QWidget* parent)
    : WaitingDialogBase(parent, QT_TRANSLATE_NOOP("VexaWaitingDlg", "Connection lost"),
                        QT_TRANSLATE_NOOP("VexaWaitingDlg", "Waiting for connection"))
{
}
