#include "widgets/waiting/WaitingForExportDialog.h"

#include <QtGlobal>

WaitingForExportDialog::WaitingForExportDialog(QWidget* parent)
    : WaitingDialogBase(parent, QT_TRANSLATE_NOOP("VexaWaitingDlg", "Export 3D Model"),
                        QT_TRANSLATE_NOOP("VexaWaitingDlg", "Exporting..."))
{
}
