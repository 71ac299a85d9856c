#pragma once

#include "widgets/waiting/WaitingDialogBase.h"

// "Connection lost" / "Waiting for connection": shown by the
// waiting-for-connection service while the network services retry.
class VexaWaitingDialog : public WaitingDialogBase
{
    Q_OBJECT
public:
    explicit VexaWaitingDialog(QWidget* parent = nullptr);
};
