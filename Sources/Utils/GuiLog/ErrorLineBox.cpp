#include "Sources/Utils/GuiLog/ErrorLineBox.h"

#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"

#include <QString>

void ShowErrorLineBox(const QString& text)
{
    operatorprompt::MessagePrompt prompt;
    prompt.title = QStringLiteral("ERROR");
    prompt.text = text;
    prompt.staysOnTop = true;
    operatorprompt::Ask(prompt);
}
