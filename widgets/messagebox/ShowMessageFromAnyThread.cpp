#include "widgets/messagebox/ShowMessageFromAnyThread.h"

#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/GuiThreadCall.h"
#include "widgets/messagebox/VexaMessageBox.h"

void ShowMessageFromAnyThread(const QString& text)
{
    RunOnGuiThread([&text] {
        VexaMessageBox box(QString(), text, nullptr);
        ExecMessageBox(&box);
    });
}
