/*
 * Checks that operatorprompt::Ask, with the message box hook installed, turns a MessagePrompt into
 * a box and returns that box's answer. PromptWith builds the request, a ScopedAnswerer closes the
 * box, and its Seen() list shows whether a box came up and on which thread. The hook is shared by
 * the whole process, so the fixture sets it around each test.
 */
#include "tests/support/QtPrinters.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include "Sources/Utils/OperatorPrompts/MessageBoxCodes.h"
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "widgets/messagebox/MessageBoxPromptHook.h"

#include <QApplication>
#include <QTextBrowser>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using operatorprompt::MessagePrompt;
using operatorprompt::PromptButtons;
using velmoratest::Answer;
using velmoratest::RunOnWorker;
using velmoratest::ScopedAnswerer;

struct PromptCase
{
    PromptButtons buttons;
    Answer answer;
    int expected;
};

MessagePrompt PromptWith(PromptButtons buttons)
{
    MessagePrompt prompt;
    prompt.text = QStringLiteral("#SaveChanges");
    prompt.buttons = buttons;
    // The order of the keys gives the answer's index: pressing "Cancel", the second key, yields
    // MessageBoxSecondButton and not the cancel code.
    if (buttons == PromptButtons::Custom)
        prompt.buttonKeys = QStringList{QStringLiteral("Retry"), QStringLiteral("Cancel")};
    return prompt;
}

class PromptHookTest : public ::testing::Test
{
protected:
    void SetUp() override { InstallMessageBoxPromptHook(); }
    // Installs the hook again instead of clearing it, because one test below removes it and later
    // tests in the process may count on it.
    void TearDown() override { InstallMessageBoxPromptHook(); }
};

// Each kind of prompt comes up as its box and answers as that box does, for
// a caller on the GUI thread and for a worker, which waits while the box
// runs on the GUI thread.
TEST_F(PromptHookTest, EachKindAnswersAsItsBoxOnEitherThread)
{
    // An Ok prompt answers with 1 or 0. Escape reads as No on a yes/no prompt but as the cancel
    // code on a custom one.
    const PromptCase cases[] = {
        {PromptButtons::Ok, Answer::FirstButton, 1},
        {PromptButtons::Ok, Answer::Escape, 0},
        {PromptButtons::YesNo, Answer::FirstButton, MessageBoxYes},
        {PromptButtons::YesNo, Answer::SecondButton, MessageBoxNo},
        {PromptButtons::YesNo, Answer::Escape, MessageBoxNo},
        {PromptButtons::YesNoCancel, Answer::ThirdButton, MessageBoxCancel},
        {PromptButtons::Custom, Answer::SecondButton, MessageBoxSecondButton},
        {PromptButtons::Custom, Answer::Escape, MessageBoxCancel},
    };
    for (const PromptCase& c : cases) {
        for (const bool fromWorker : {false, true}) {
            // A new answerer for each round keeps Seen() to a single entry, the box of this round.
            ScopedAnswerer answerer(c.answer);
            int answer = -1;
            const MessagePrompt prompt = PromptWith(c.buttons);
            // The lambda captures answer and prompt by reference, so the worker has to be finished
            // before answer is read below.
            if (fromWorker)
                ASSERT_TRUE(RunOnWorker([&] { answer = operatorprompt::Ask(prompt); }));
            else
                answer = operatorprompt::Ask(prompt);
            EXPECT_EQ(answer, c.expected) << int(c.buttons) << " worker " << fromWorker;
            const auto seen = answerer->Seen();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].thread, QApplication::instance()->thread());
        }
    }
}

TEST_F(PromptHookTest, LinkMarkupIsShownAsRichTextAndOnTopWhenAsked)
{
    MessagePrompt prompt;
    prompt.title = QStringLiteral("ERROR");
    prompt.text = QStringLiteral("<a href=\"https://example.org/m/1\">model</a>");
    prompt.linkMarkup = true;
    prompt.staysOnTop = true;
    bool onTop = false;
    QString shown;
    // The test never holds the box that Ask creates, so the flag and the text are copied out while
    // it is on screen.
    ScopedAnswerer answerer(Answer::FirstButton, [&](QWidget* box) {
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (auto* browser = box->findChild<QTextBrowser*>())
            shown = browser->toPlainText();
    });
    EXPECT_EQ(operatorprompt::Ask(prompt), 1);
    EXPECT_TRUE(onTop);
    // The bare word shows that the tags were parsed: linkMarkup turns on rich text although the
    // text is no catalogue key.
    EXPECT_EQ(shown, QStringLiteral("model"));
}

TEST_F(PromptHookTest, WithoutAHookNothingIsShownAndThePromptAnswersAsClosed)
{
    // An empty hook takes the installed one out.
    operatorprompt::InstallMessageHook({});
    ScopedAnswerer answerer(Answer::FirstButton);
    EXPECT_EQ(operatorprompt::Ask(PromptWith(PromptButtons::Ok)), 0);
    EXPECT_EQ(operatorprompt::Ask(PromptWith(PromptButtons::YesNoCancel)), MessageBoxCancel);
    EXPECT_FALSE(operatorprompt::AskRetryCancel(QStringLiteral("x"), QStringLiteral("Retry"), QStringLiteral("Cancel")));
    // The answerer is here as a witness: its empty list shows that none of the three prompts
    // opened a box.
    EXPECT_TRUE(answerer->Seen().empty());
}

} // namespace
