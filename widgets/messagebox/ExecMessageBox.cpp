#include "widgets/messagebox/ExecMessageBox.h"

#include "widgets/messagebox/BasicStyledMessageBox.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QThread>

namespace {

// False when the box cannot be shown; result then stays 0.
bool RunBox(BasicStyledMessageBox* box, int& result)
{
    result = 0;
    if (!box)
        return false;
    if (!box->BelongsToGuiThread()) {
        LogHub::Log(QStringLiteral("Message box not shown: it was built outside the GUI thread: ") + box->Text(),
                    false);
        return false;
    }
    if (QThread::currentThread() == box->thread())
        box->Exec(result);
    else
        emit box->SignalShow(result);
    return true;
}

} // namespace

int ExecMessageBox(BasicStyledMessageBox* box)
{
    int result = 0;
    RunBox(box, result);
    return result;
}

bool ExecMessageBoxAccepted(BasicStyledMessageBox* box)
{
    return ExecMessageBox(box) != 0;
}

int ExecMessageBoxButton(BasicStyledMessageBox* box)
{
    int result = 0;
    if (!RunBox(box, result))
        return MessageBoxCancel;
    return box->ButtonCode();
}
