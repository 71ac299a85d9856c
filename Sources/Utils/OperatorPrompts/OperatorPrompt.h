#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// A message the operator must see or answer, asked by code that sits below
// the widget library. Start-up installs the hook that shows it as one of
// the styled message boxes (InstallMessageBoxPromptHook in
// widgets/messagebox); until then, and in tests that install nothing, a
// prompt is not shown and is answered as a closed box (ClosedAnswer).
namespace operatorprompt {

enum class PromptButtons
{
    Ok,          // answer 1 for ok, 0 when closed otherwise
    YesNo,       // MessageBoxYes, or MessageBoxNo also when closed otherwise
    YesNoCancel, // MessageBoxYes, MessageBoxNo or MessageBoxCancel
    Custom,      // the clicked button's index, or MessageBoxCancel
};

struct MessagePrompt
{
    // Empty: the application's name.
    QString title;
    // A "#" key is translated by the box.
    QString text;
    PromptButtons buttons = PromptButtons::Ok;
    // Custom: up to three button text keys; an empty one is hidden.
    QStringList buttonKeys;
    // The text is markup this program assembled from escaped parts
    // (LinkMarkup), shown as rich text so that its links can be clicked.
    bool linkMarkup = false;
    bool staysOnTop = false;
};

// Any thread; the hook may block until the operator has answered. An empty
// hook removes the installed one.
using MessageHook = std::function<int(const MessagePrompt&)>;
void InstallMessageHook(MessageHook hook);

// Any thread; returns when the prompt is answered.
int Ask(const MessagePrompt& prompt);

// The answer of a box closed without a choice.
int ClosedAnswer(PromptButtons buttons);

// Convenience forms of Ask.
void ShowMessage(const QString& text);
bool AskRetryCancel(const QString& text, const QString& retryKey, const QString& cancelKey);

} // namespace operatorprompt
