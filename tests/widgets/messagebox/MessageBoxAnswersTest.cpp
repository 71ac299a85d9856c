/*
 * Runs message boxes modally with an automatic answer and checks the button code, dialog result
 * and accepted flag that come back. A ScopedAnswerer has to exist before a box runs, since it
 * supplies the answer that ends the modal loop, and it serves the runs started during its
 * lifetime. The parameterised suites take their answers and expected values from AnswerCase. The
 * other tests cover repeated runs, a null box, the check box and text input, and the observers
 * that are told about a box.
 */
#include "tests/support/QtPrinters.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaCheckableMessageBox.h"
#include "widgets/messagebox/VexaExtendedMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxCustomButtons.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/messagebox/VexaMessageBoxYesNoCancel.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <ostream>

#include <atomic>

namespace {

using velmoratest::Answer;
using velmoratest::ScopedAnswerer;

// How a box was answered and what each show function reports.
struct AnswerCase
{
    // Becomes the suffix of the test's name, so it must be unique within its suite and hold
    // nothing but letters, digits and underscores.
    const char* name;
    Answer answer;
    // The code tells buttons apart where execResult cannot: No and Cancel both give 0.
    int code;
    int execResult;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AnswerCase; otherwise a failure prints the raw bytes of the struct.
void PrintTo(const AnswerCase& value, std::ostream* out)
{
    *out << value.name;
}


class YesNoCancelAnswers : public ::testing::TestWithParam<AnswerCase>
{
};

TEST_P(YesNoCancelAnswers, GiveTheButtonCodeAndResult)
{
    const AnswerCase& expected = GetParam();
    ScopedAnswerer answerer(expected.answer);
    VexaMessageBoxYesNoCancel box(QStringLiteral("#SaveChanges"));
    EXPECT_EQ(ExecMessageBox(&box), expected.execResult);
    EXPECT_EQ(box.ButtonCode(), expected.code);
    VexaMessageBoxYesNoCancel again(QStringLiteral("#SaveChanges"));
    // The second box runs twice, here and in the next check, and the same answerer closes it both
    // times.
    EXPECT_EQ(ExecMessageBoxButton(&again), expected.code);
    // Accepted follows the dialog result, not the code: Yes has 1 and gives true, while No and
    // Cancel have 0 and give false.
    EXPECT_EQ(ExecMessageBoxAccepted(&again), expected.execResult != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, YesNoCancelAnswers,
    ::testing::Values(AnswerCase{"Yes", Answer::FirstButton, MessageBoxYes, 1},
                      AnswerCase{"No", Answer::SecondButton, MessageBoxNo, 0},
                      AnswerCase{"Cancel", Answer::ThirdButton, MessageBoxCancel, 0},
                      // Closed without a button: the cancel code, never an unset value.
                      AnswerCase{"Escape", Answer::Escape, MessageBoxCancel, 0}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

class CustomButtonAnswers : public ::testing::TestWithParam<AnswerCase>
{
};

// Keys "Retry", "", "Skip": two buttons show; the one shown second is the
// third button and answers 2. Any click accepts the box.
TEST_P(CustomButtonAnswers, GiveTheButtonIndex)
{
    const AnswerCase& expected = GetParam();
    ScopedAnswerer answerer(expected.answer);
    VexaMessageBoxCustomButtons box(QString(), QStringLiteral("#FileBusy"), QStringLiteral("Retry"), QString(),
                                    QStringLiteral("Skip"));
    // First and Third both expect 1 here, so the index has to come from ButtonCode.
    EXPECT_EQ(ExecMessageBox(&box), expected.execResult);
    EXPECT_EQ(box.ButtonCode(), expected.code);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, CustomButtonAnswers,
    ::testing::Values(AnswerCase{"First", Answer::FirstButton, MessageBoxFirstButton, 1},
                      AnswerCase{"Third", Answer::ThirdButton, MessageBoxThirdButton, 1},
                      // Escape must not read as "first button" (index 0).
                      AnswerCase{"Escape", Answer::Escape, MessageBoxCancel, 0}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// A plain TEST registers under CustomButtonAnswers, while the parameterised cases run as
// Buttons/CustomButtonAnswers, so the shared name does not clash. Here the third key is the empty
// one, which leaves the second button in use.
TEST(CustomButtonAnswers, SecondButtonAcceptsWithIndexOne)
{
    ScopedAnswerer answerer(Answer::SecondButton);
    VexaMessageBoxCustomButtons box(QString(), QStringLiteral("#FileBusy"), QStringLiteral("Retry"),
                                    QStringLiteral("Cancel"), QString());
    EXPECT_EQ(ExecMessageBoxButton(&box), MessageBoxSecondButton);
    // The caption "Cancel" does not make the button reject: the result is still 1, QDialog's
    // accepted value.
    EXPECT_EQ(box.result(), 1);
}

TEST(SimpleAnswers, OkAndYesNo)
{
    {
        ScopedAnswerer answerer(Answer::FirstButton);
        VexaMessageBox message(QStringLiteral("#Saved"));
        EXPECT_EQ(ExecMessageBox(&message), 1);
        VexaMessageBoxYesNo question(QStringLiteral("#Overwrite"));
        EXPECT_TRUE(ExecMessageBoxAccepted(&question));
    }
    // A yes/no box has no separate cancel outcome for this function, so Escape must read the same
    // as No.
    for (Answer answer : {Answer::SecondButton, Answer::Escape}) {
        ScopedAnswerer answerer(answer);
        VexaMessageBoxYesNo question(QStringLiteral("#Overwrite"));
        EXPECT_FALSE(ExecMessageBoxAccepted(&question));
    }
}

// A box shown twice answers for the second run only.
TEST(SimpleAnswers, ButtonCodeBelongsToTheLastRun)
{
    // The box outlives the first answerer on purpose: a code left over from the Yes run would show
    // up in the second check.
    VexaMessageBoxYesNoCancel box(QStringLiteral("#SaveChanges"));
    {
        ScopedAnswerer answerer(Answer::FirstButton);
        EXPECT_EQ(ExecMessageBoxButton(&box), MessageBoxYes);
    }
    ScopedAnswerer answerer(Answer::Escape);
    EXPECT_EQ(ExecMessageBoxButton(&box), MessageBoxCancel);
}

TEST(SimpleAnswers, NullBoxAnswersAsClosed)
{
    // No answerer is needed, because a null box must return without entering a modal loop. The
    // values match those of a box closed with Escape.
    EXPECT_EQ(ExecMessageBox(nullptr), 0);
    EXPECT_FALSE(ExecMessageBoxAccepted(nullptr));
    EXPECT_EQ(ExecMessageBoxButton(nullptr), MessageBoxCancel);
}

TEST(CheckableAnswers, TickedAndAccepted)
{
    // The callback ticks the check box during the run, so IsChecked below also shows that the
    // state outlives the closing. The lookup goes by object name, so "chBox" must match the name
    // set in the form.
    ScopedAnswerer answerer(Answer::FirstButton,
                            [](QWidget* box) { box->findChild<QCheckBox*>(QStringLiteral("chBox"))->click(); });
    VexaCheckableMessageBox box(QStringLiteral("#FirstScanHint"), QString());
    EXPECT_TRUE(box.Exec());
    EXPECT_TRUE(box.IsChecked());
}

TEST(CheckableAnswers, CancelledAndUnticked)
{
    ScopedAnswerer answerer(Answer::SecondButton);
    VexaCheckableMessageBox box(QString(), QStringLiteral("#FirstScanHint"), QStringLiteral("Continue"),
                                QStringLiteral("Stop"), QString());
    EXPECT_FALSE(box.Exec());
    EXPECT_FALSE(box.IsChecked());
}

TEST(ExtendedAnswers, TypedTextComesBackWhicheverButtonCloses)
{
    // One button accepts and the other rejects, yet both return the text, so a caller cannot tell
    // from GetText alone which one was pressed.
    for (Answer answer : {Answer::FirstButton, Answer::SecondButton}) {
        ScopedAnswerer answerer(answer, [](QWidget* box) {
            QTest::keyClicks(box->findChild<QLineEdit*>(QStringLiteral("txtEdit")), QStringLiteral("Scan 7"));
        });
        VexaExtendedMessageBox box(QString(), QStringLiteral("#ProjectName"), QString(), QString());
        EXPECT_EQ(box.GetText(), QStringLiteral("Scan 7"));
    }
}

// The observer is told before the modal loop, with the first two buttons
// and the text, while the box is on screen.
TEST(MessageBoxObserverList, ObserverSeesTheButtonsAndText)
{
    ScopedAnswerer answerer(Answer::SecondButton);
    VexaMessageBoxYesNo box(QStringLiteral("Delete 3 files?"));
    ExecMessageBox(&box);
    const auto seen = answerer->Seen();
    // ASSERT guards the indexing below: with an empty list seen[0] would be out of range.
    ASSERT_EQ(seen.size(), 1u);
    // Observers receive the buttons as QObject pointers, so the form's buttons are cast to the
    // same type for the comparison.
    EXPECT_EQ(seen[0].firstButton, static_cast<QObject*>(box.Form().btnOk));
    EXPECT_EQ(seen[0].secondButton, static_cast<QObject*>(box.Form().btnCancel));
    EXPECT_EQ(seen[0].text, QStringLiteral("Delete 3 files?"));
    EXPECT_TRUE(seen[0].visible);
    EXPECT_EQ(seen[0].thread, QThread::currentThread());
}

// Counts calls in a counter owned by the test, so the number can still be read after the observer
// itself is gone.
class CountingObserver : public IMessageBoxObserver
{
public:
    explicit CountingObserver(std::atomic<int>& calls) : m_calls(calls) {}
    void OnMessageBox(QObject*, QObject*, QString) override { ++m_calls; }

private:
    // Held by reference, so the counter must be declared before the observer's owner and outlive
    // it.
    std::atomic<int>& m_calls;
};

TEST(MessageBoxObserverList, DestroyedObserverIsNotCalled)
{
    std::atomic<int> gone{0};
    std::atomic<int> kept{0};
    auto destroyed = std::make_shared<CountingObserver>(gone);
    auto alive = std::make_shared<CountingObserver>(kept);
    MessageBoxObservers().Add(destroyed);
    MessageBoxObservers().Add(alive);
    // Drops the test's own reference after registration. If the list held a strong one, the
    // observer would live on and "gone" would end at 1.
    destroyed.reset();
    {
        ScopedAnswerer answerer(Answer::FirstButton);
        VexaMessageBox box(QStringLiteral("#Saved"));
        ExecMessageBox(&box);
    }
    // The list is reached through a global function and outlasts this test, so the surviving
    // observer is taken out again.
    MessageBoxObservers().Remove(alive);
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(kept, 1);
}

} // namespace
