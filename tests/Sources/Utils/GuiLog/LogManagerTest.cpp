/*
 * Sends lines and progress through LogHub and checks what LogManager delivers to Qt progress bars,
 * labels, observers, text views and message boxes. Delivery is deferred to the event loop, so the
 * fixture tests log first, call Pump, and only then look at the widgets. LogManager is a singleton
 * shared by these tests, and the widgets are locals, so a test takes its registered widgets off
 * again before they go out of scope. The percent and label rules are also checked through static
 * functions that need no event loop.
 */
#include "Sources/Utils/GuiLog/LogManager.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/support/QtPrinters.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"
#include "widgets/messagebox/BasicStyledMessageBox.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace {

using velmoratest::Answer;
using velmoratest::ScopedAnswerer;

// Keeps the whole sequence of values, not just the last one, so a test can also see a call that
// came after removal.
class RecordingObserver : public vutil::IProgressObserver<int>
{
public:
    void SetProgress(int value) override { values.push_back(value); }
    std::vector<int> values;
};

// Runs pending events without waiting for new ones. Several passes give work that was posted by
// one handler the chance to run in a later pass.
void Pump()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class LogManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The first use creates the singleton on the test's thread, and Pump then handles events
        // still pending from an earlier test before new widgets are registered.
        LogManager::Instance();
        Pump();
    }
};

TEST_F(LogManagerTest, PercentIsCutAndClampedOnEveryBar)
{
    QProgressBar first;
    QProgressBar second;
    LogManager::Instance()->AddProgressWidgets(&first, nullptr);
    LogManager::Instance()->AddProgressWidgets(&second, nullptr);
    struct Case
    {
        float fraction;
        int percent;
    };
    // 0.999f must give 99, so the percent is cut and not rounded, while 1.2f and -0.1f land on the
    // ends of the range. NaN compares false with every number, so ordinary range comparisons need
    // not catch it; it is expected to show as 0.
    for (const Case& c : {Case{0.5f, 50}, Case{0.999f, 99}, Case{1.2f, 100}, Case{-0.1f, 0}, Case{0.07f, 7},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        LogHub::Progress(c.fraction, "Saving");
        Pump();
        EXPECT_EQ(first.value(), c.percent) << c.fraction;
        EXPECT_EQ(second.value(), c.percent) << c.fraction;
    }
    LogManager::Instance()->RemoveProgressWidgets(&first, nullptr);
    LogManager::Instance()->RemoveProgressWidgets(&second, nullptr);
    // The last case of the loop left both bars at 0, so a bar that was still registered would now
    // read 30.
    LogHub::Progress(0.3f, "Saving");
    Pump();
    EXPECT_EQ(first.value(), 0) << "removed bars are left alone";
}

TEST_F(LogManagerTest, ProgressLabels)
{
    QLabel label;
    // Either half of the pair may be null: here there is no bar, in the test above there was no
    // label.
    LogManager::Instance()->AddProgressWidgets(nullptr, &label);
    struct Case
    {
        const char* key;
        float fraction;
        QString text;
    };
    // Dots already at the end of the key are not doubled, so "Saving..." and "Saving" share one
    // layout. An empty or null key drops the percent as well and leaves just the two trailing
    // spaces. The percent sign inside "100%" is ordinary text.
    const Case cases[] = {
        {"Saving...", 0.4f, "Saving... 40%  "},
        {"Saving", 0.25f, "Saving... 25%  "},
        {"", 0.5f, "  "},
        {nullptr, 0.5f, "  "},
        {"100%", 0.1f, "100%... 10%  "},
    };
    for (const Case& c : cases) {
        LogHub::Progress(c.fraction, c.key);
        Pump();
        EXPECT_EQ(label.text(), c.text) << (c.key ? c.key : "null");
    }
    ASSERT_TRUE(Translator::Instance()->SetLanguage("ru"));
    LogHub::Progress(0.4f, "Processing...");
    Pump();
    EXPECT_EQ(label.text(), QString::fromUtf8("Обработка... 40%  "));
    // The key without dots must reach the same Russian text as the dotted one above, again with a
    // single set of dots.
    LogHub::Progress(0.5f, "Processing");
    Pump();
    EXPECT_EQ(label.text(), QString::fromUtf8("Обработка... 50%  "));
    LogManager::Instance()->RemoveProgressWidgets(nullptr, &label);
}

// Infinity is clamped to 100 like any value that is too large, while NaN gives 0, so both
// non-finite inputs have a fixed result.
TEST(LogManagerRules, PercentIsTruncatedAndClamped)
{
    const struct
    {
        float fraction;
        int percent;
    } cases[] = {{0.0f, 0},
                 {0.999f, 99},
                 {0.5f, 50},
                 {1.0f, 100},
                 {1.2f, 100},
                 {-0.1f, 0},
                 {std::numeric_limits<float>::infinity(), 100},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(LogManager::ProgressPercent(c.fraction), c.percent) << c.fraction;
}

// Placeholders inside the label stay as they are: only the two of the
// format are filled.
TEST(LogManagerRules, LabelTextKeepsKeysAndPlaceholders)
{
    // QString::arg fills the lowest-numbered marker in the whole string. Inserting the label first
    // and the number in a second call would therefore turn "Pass %1 of %2" into "Pass 7 of %2".
    EXPECT_EQ(LogManager::ProgressLabelText("#Packing", 7), "#Packing... 7%  ");
    EXPECT_EQ(LogManager::ProgressLabelText("Pass %1 of %2...", 7), "Pass %1 of %2... 7%  ");
    EXPECT_EQ(LogManager::ProgressLabelText(QString(), 7), "  ");
}

TEST_F(LogManagerTest, ObserversGetThePercentUntilRemovedOrGone)
{
    auto kept = std::make_shared<RecordingObserver>();
    auto removed = std::make_shared<RecordingObserver>();
    auto gone = std::make_shared<RecordingObserver>();
    LogManager::Instance()->AddProgressObserver(kept);
    LogManager::Instance()->AddProgressObserver(removed);
    LogManager::Instance()->AddProgressObserver(gone);
    LogHub::Progress(0.1f, "a");
    Pump();
    LogManager::Instance()->RemoveProgressObserver(removed);
    // Drops the test's pointer without unregistering the observer; the next progress call must
    // still get through to the kept one.
    gone.reset();
    LogHub::Progress(0.9f, "b");
    Pump();
    // 0.9f is slightly below 0.9. Multiplied by 100 in float it rounds to 90, but in double it
    // would be about 89.999998 and be cut to 89.
    EXPECT_EQ(kept->values, (std::vector<int>{10, 90}));
    EXPECT_EQ(removed->values, (std::vector<int>{10}));
    LogManager::Instance()->RemoveProgressObserver(kept);
}

TEST_F(LogManagerTest, LinesFromAWorkerReachEveryViewInOrder)
{
    QTextEdit first;
    QTextEdit second;
    QTextEdit neverAdded;
    LogManager::Instance()->AddLogView(&first);
    LogManager::Instance()->AddLogView(&second);
    // Adding or removing null, and removing a view that was never added, must leave the two
    // registered views working.
    LogManager::Instance()->AddLogView(nullptr);
    LogManager::Instance()->RemoveLogView(&neverAdded);
    LogManager::Instance()->RemoveLogView(nullptr);

    // The join comes before Pump, so Log must return without help from the GUI thread; if it
    // waited for that thread, the join would never end.
    std::thread worker([] {
        for (int i = 0; i < 20; ++i)
            LogHub::Log(QString("line %1").arg(i), false);
    });
    worker.join();
    EXPECT_TRUE(first.toPlainText().isEmpty()) << "nothing is shown before the GUI thread runs";
    Pump();
    const QStringList lines = first.toPlainText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 20);
    // A line is a time with milliseconds, a colon and the text. The captured number must equal the
    // line's index, which shows that no line was lost, repeated or reordered.
    const QRegularExpression format("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d: line (\\d+)$");
    for (int i = 0; i < lines.size(); ++i) {
        const auto match = format.match(lines[i]);
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(match.captured(1).toInt(), i);
    }
    EXPECT_EQ(second.toPlainText(), first.toPlainText());

    LogManager::Instance()->RemoveLogView(&second);
    LogHub::Log("after", false);
    Pump();
    EXPECT_TRUE(first.toPlainText().endsWith("after\n"));
    EXPECT_FALSE(second.toPlainText().contains("after"));
    LogManager::Instance()->RemoveLogView(&first);
}

TEST_F(LogManagerTest, ErrorLineShowsInTheViewsThenInAStayOnTopTranslatedBox)
{
    ASSERT_TRUE(Translator::Instance()->SetLanguage("ru"));
    QString title;
    bool onTop = false;
    // The callback copies the title and the flag while the box is on screen, so the test need not
    // touch the widget after Pump returns.
    ScopedAnswerer answerer(Answer::FirstButton, [&](QWidget* box) {
        title = static_cast<BasicStyledMessageBox*>(box)->Title();
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
    QTextEdit view;
    LogManager::Instance()->AddLogView(&view);

    std::thread worker([] { LogHub::Log("Unknown error", true); });
    worker.join(); // the worker never waits for the box
    Pump();

    // The view keeps the text as it was logged, in English, although the box shows the Russian
    // translation.
    EXPECT_TRUE(view.toPlainText().endsWith(": Unknown error\n"));
    const auto seen = answerer->Seen();
    ASSERT_EQ(seen.size(), 1u);
    // The box says what went wrong; the time is the log's, not the user's.
    EXPECT_EQ(seen[0].text, QString::fromUtf8("Неизвестная ошибка"));
    // The line was logged on a worker, but the box must appear on the application's thread,
    // because Qt widgets may be used only there.
    EXPECT_EQ(seen[0].thread, qApp->thread());
    // The title speaks the program's language too.
    EXPECT_EQ(title, QString::fromUtf8("ОШИБКА"));
    EXPECT_TRUE(onTop);
    LogManager::Instance()->RemoveLogView(&view);
}

// An error the user must see (a remeshing that could not run) shows in the
// box as its message alone: the box's title already says it is an error,
// and the log's time and level word stay in the log view.
TEST_F(LogManagerTest, TheErrorBoxShowsTheMessageWithoutTheLogsTimeAndLevel)
{
    ASSERT_TRUE(Translator::Instance()->SetLanguage("ru"));
    ScopedAnswerer answerer(Answer::FirstButton);
    QTextEdit view;
    LogManager::Instance()->AddLogView(&view);

    LogTranslatedError(QStringLiteral("Couldn't complete remeshing of the mesh"));
    Pump();

    const QString message = TranslatorError::Tr(QStringLiteral("Couldn't complete remeshing of the mesh"));
    // If the lookup simply returned its key, the comparisons below would pass with no translation
    // having taken place.
    ASSERT_NE(message, QStringLiteral("Couldn't complete remeshing of the mesh")) << "the catalogue has it";
    // The message is escaped because it is literal text inside a pattern, and a dot or bracket in
    // it would otherwise act as a regex operator.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d: ") +
                                   TranslatorError::Tr(QStringLiteral("ERROR")) + QStringLiteral(": ") +
                                   QRegularExpression::escape(message) + QStringLiteral("\n$"))
                    .match(view.toPlainText())
                    .hasMatch())
        << view.toPlainText().toStdString();
    const auto seen = answerer->Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, message);
    LogManager::Instance()->RemoveLogView(&view);
}

// The spaces go onto the end of the string passed in, and a count of zero leaves it as it was.
TEST(AppendSpaces, AppendsTheCount)
{
    QString text = "ab";
    AppendSpaces(text, 3);
    EXPECT_EQ(text, "ab   ");
    AppendSpaces(text, 0);
    EXPECT_EQ(text, "ab   ");
}

} // namespace
