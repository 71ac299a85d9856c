/*
 * Fills a stay-on-top prompt with the translated "ERROR" title and the text exactly as given, then
 * hands it to operatorprompt::Ask.
 */
#include "Sources/Utils/GuiLog/ErrorLineBox.h"

#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "Sources/Utils/TranslationContexts/TranslationContexts.h"

#include <QString>

void ShowErrorLineBox(const QString& text)
{
    operatorprompt::MessagePrompt prompt;
    prompt.title = TranslatorError::Tr(QStringLiteral("ERROR"));
    prompt.text = text;
    prompt.staysOnTop = true;
    operatorprompt::Ask(prompt);
}
