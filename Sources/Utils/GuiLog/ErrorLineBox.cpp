#include "Sources/Utils/GuiLog/ErrorLineBox.h"

#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QString>

void ShowErrorLineBox(const QString& text)
{
    VexaMessageBox box("ERROR", text, nullptr);
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    ExecMessageBox(&box);
}
