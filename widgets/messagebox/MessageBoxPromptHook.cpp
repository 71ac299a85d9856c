#include "widgets/messagebox/MessageBoxPromptHook.h"

#include "Sources/Utils/OperatorPrompts/MessageBoxCodes.h"
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/GuiThreadCall.h"
#include "widgets/messagebox/LinkMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxCustomButtons.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/messagebox/VexaMessageBoxYesNoCancel.h"

#include <memory>

namespace {

using operatorprompt::MessagePrompt;
using operatorprompt::PromptButtons;

std::unique_ptr<BasicStyledMessageBox> MakeBox(const MessagePrompt& prompt)
{
    switch (prompt.buttons) {
    case PromptButtons::Ok:
        if (prompt.linkMarkup)
            return std::make_unique<LinkMessageBox>(prompt.title, prompt.text);
        return std::make_unique<VexaMessageBox>(prompt.title, prompt.text);
    case PromptButtons::YesNo:
        return std::make_unique<VexaMessageBoxYesNo>(prompt.title, prompt.text);
    case PromptButtons::YesNoCancel:
        return std::make_unique<VexaMessageBoxYesNoCancel>(prompt.title, prompt.text);
    case PromptButtons::Custom:
        break;
    }
    const QStringList& keys = prompt.buttonKeys;
    return std::make_unique<VexaMessageBoxCustomButtons>(prompt.title, prompt.text, keys.value(0), keys.value(1),
                                                         keys.value(2));
}

int ShowOnGuiThread(const MessagePrompt& prompt)
{
    std::unique_ptr<BasicStyledMessageBox> box = MakeBox(prompt);
    if (prompt.staysOnTop)
        box->setWindowFlags(box->windowFlags() | Qt::WindowStaysOnTopHint);
    switch (prompt.buttons) {
    case PromptButtons::Ok:
        return ExecMessageBox(box.get());
    case PromptButtons::YesNo:
        // Its two buttons accept and reject; it reports no button code.
        return ExecMessageBoxAccepted(box.get()) ? MessageBoxYes : MessageBoxNo;
    case PromptButtons::YesNoCancel:
    case PromptButtons::Custom:
        break;
    }
    return ExecMessageBoxButton(box.get());
}

} // namespace

void InstallMessageBoxPromptHook()
{
    operatorprompt::InstallMessageHook([](const MessagePrompt& prompt) {
        int answer = operatorprompt::ClosedAnswer(prompt.buttons);
        RunOnGuiThread([&] { answer = ShowOnGuiThread(prompt); });
        return answer;
    });
}
