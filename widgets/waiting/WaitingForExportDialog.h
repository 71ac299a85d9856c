#pragma once

#include "widgets/waiting/WaitingDialogBase.h"

// "Export 3D Model" / "Exporting...": the dialog a WaiterForExport runs.
class WaitingForExportDialog : public WaitingDialogBase
{
    Q_OBJECT
public:
    explicit WaitingForExportDialog(QWidget* parent = nullptr);
};
