#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"

#include "Sources/Utils/OperatorPrompts/MessageBoxCodes.h"

#include <memory>
#include <mutex>
#include <utility>

namespace operatorprompt {

namespace {

std::mutex g_hookMutex;
// Shared so that a prompt still being answered keeps its hook alive while
// another thread installs a new one.
std::shared_ptr<const MessageHook> g_hook;

std::shared_ptr<const MessageHook> InstalledHook()
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    return g_hook;
}

} // namespace

void InstallMessageHook(MessageHook hook)
{
    auto installed = hook ? std::make_shared<const MessageHook>(std::move(hook)) : nullptr;
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hook = std::move(installed);
}

int ClosedAnswer(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return 0;
    case PromptButtons::YesNo:
        return MessageBoxNo;
    case PromptButtons::YesNoCancel:
    case PromptButtons::Custom:
        break;
    }
    return MessageBoxCancel;
}

int Ask(const MessagePrompt& prompt)
{
    const auto hook = InstalledHook();
    if (!hook)
        return ClosedAnswer(prompt.buttons);
    return (*hook)(prompt);
}

void ShowMessage(const QString& text)
{
    MessagePrompt prompt;
    prompt.text = text;
    Ask(prompt);
}

bool AskRetryCancel(const QString& text, const QString& retryKey, const QString& cancelKey)
{
    MessagePrompt prompt;
    prompt.text = text;
    prompt.buttons = PromptButtons::Custom;
    prompt.buttonKeys = QStringList{retryKey, cancelKey};
    return Ask(prompt) == MessageBoxFirstButton;
}

} // namespace operatorprompt
