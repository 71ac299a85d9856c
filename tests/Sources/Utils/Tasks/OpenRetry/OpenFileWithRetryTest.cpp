/*
 * Checks opening a file that may not be there yet: attempts go on up to a time limit, then the
 * user is asked whether to retry or cancel. The open calls run on a worker through RunOnWorker,
 * while the message box belongs to the GUI thread. A scripted answerer takes the user's place and
 * records the questions seen, so the tests can also tell that none was asked. The last tests look
 * at the question and its text alone.
 */
#include "Sources/Utils/Tasks/OpenRetry/OpenFileWithRetry.h"

#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/vstreams/IStream.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using velmoratest::Answer;
using velmoratest::ScopedAnswerer;

constexpr int Read = 1;

// Opening for writing creates the file empty; leaving the function closes it, as QFile's
// destructor does.
void Touch(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

class OpenFileWithRetryTest : public ::testing::Test
{
protected:
    QString Path(const char* name) const { return QString::fromStdString(m_dir.File(name)); }

    velmoratest::TempDir m_dir;
};

TEST_F(OpenFileWithRetryTest, FileThatOpensAtOnceAsksNothing)
{
    // Cancel is the scripted answer, so a question asked by mistake would also leave the stream
    // empty.
    ScopedAnswerer answerer(Answer::SecondButton);
    Touch(Path("ready"));
    std::shared_ptr<vstreams::IFileStream> stream;
    ASSERT_TRUE(velmoratest::RunOnWorker([&] { stream = vexathread::OpenFileWithRetry(Path("ready"), Read, 10.0); }));
    EXPECT_TRUE(stream);
    EXPECT_TRUE(answerer->Seen().empty());
}

TEST_F(OpenFileWithRetryTest, FileReleasedWithinTheTimeLimitOpensWithoutAQuestion)
{
    ScopedAnswerer answerer(Answer::SecondButton);
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        Touch(Path("later"));
    });
    std::shared_ptr<vstreams::IFileStream> stream;
    ASSERT_TRUE(velmoratest::RunOnWorker([&] { stream = vexathread::OpenFileWithRetry(Path("later"), Read, 30.0); }));
    releaser.join();
    EXPECT_TRUE(stream);
    EXPECT_TRUE(answerer->Seen().empty());
}

TEST_F(OpenFileWithRetryTest, CancelAfterTheTimeLimitGivesNothing)
{
    ScopedAnswerer answerer(Answer::SecondButton);
    std::shared_ptr<vstreams::IFileStream> stream;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(velmoratest::RunOnWorker([&] { stream = vexathread::OpenFileWithRetry(Path("never"), Read, 0.2); }));
    // The limit is in seconds: 0.2 must keep the call going for at least 200 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_FALSE(stream);
    const auto seen = answerer->Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, vexathread::RetryOpenText(Path("never")));
    EXPECT_EQ(seen[0].thread, qApp->thread());
}

TEST_F(OpenFileWithRetryTest, RetryTriesAgain)
{
    // The file appears while the question is open; "Retry" then finds it.
    ScopedAnswerer answerer(Answer::FirstButton, [this](QWidget*) { Touch(Path("after-retry")); });
    std::shared_ptr<vstreams::IFileStream> stream;
    // The first 0.1 s pass with no file, so exactly one question is expected: the retry after it
    // succeeds.
    ASSERT_TRUE(
        velmoratest::RunOnWorker([&] { stream = vexathread::OpenFileWithRetry(Path("after-retry"), Read, 0.1); }));
    EXPECT_TRUE(stream);
    EXPECT_EQ(answerer->Seen().size(), 1u);
}

TEST_F(OpenFileWithRetryTest, QuestionOnTheGuiThreadAnswersRetryOrCancel)
{
    {
        ScopedAnswerer answerer(Answer::FirstButton);
        EXPECT_TRUE(vexathread::AskRetryOpen("/x"));
    }
    {
        ScopedAnswerer answerer(Answer::SecondButton);
        EXPECT_FALSE(vexathread::AskRetryOpen("/x"));
    }
    {
        // Leaving the question with Escape counts as cancel.
        ScopedAnswerer answerer(Answer::Escape);
        EXPECT_FALSE(vexathread::AskRetryOpen("/x"));
    }
}

TEST(RetryOpenText, KeepsThePathWhereTheTextHasIt)
{
    EXPECT_EQ(vexathread::RetryOpenText("/data/a b.vxm"), "Couldn't open file /data/a b.vxm");
    ASSERT_TRUE(Translator::Instance()->SetLanguage("ru"));
    // %1 is the marker QString::arg replaces; here it is part of the path and has to come through
    // unchanged.
    EXPECT_EQ(vexathread::RetryOpenText("/data/%1.vxm"), QString::fromUtf8("Не удалось открыть файл /data/%1.vxm"));
}

} // namespace
