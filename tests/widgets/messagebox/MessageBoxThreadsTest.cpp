#include "tests/support/QtPrinters.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/GuiThreadCall.h"
#include "widgets/messagebox/VexaExtendedMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxCustomButtons.h"
#include "widgets/messagebox/VexaMessageBoxYesNoCancel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextBrowser>
#include <QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using velmoratest::Answer;
using velmoratest::RunOnWorker;
using velmoratest::ScopedAnswerer;

// A worker asks a question through a box that lives on the GUI thread; the
// box runs on the GUI thread, where the observer answers it, and the worker
// gets the same answer as a caller on the GUI thread would.
TEST(MessageBoxFromWorker, WorkerWaitsForTheAnswer)
{
    ScopedAnswerer answerer(Answer::SecondButton);
    VexaMessageBoxYesNoCancel box(QStringLiteral("#SaveChanges"));
    int code = 0;
    int result = -1;
    QThread* askingThread = nullptr;
    ASSERT_TRUE(RunOnWorker([&] {
        askingThread = QThread::currentThread();
        code = ExecMessageBoxButton(&box);
        result = box.result();
    }));
    EXPECT_EQ(code, MessageBoxNo);
    EXPECT_EQ(result, 0);
    const auto seen = answerer->Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].thread, QApplication::instance()->thread());
    EXPECT_NE(askingThread, QApplication::instance()->thread());
}

TEST(MessageBoxFromWorker, AllShowFunctionsWorkAcrossThreads)
{
    ScopedAnswerer answerer(Answer::FirstButton, [](QWidget* box) {
        if (auto* input = box->findChild<QLineEdit*>(QStringLiteral("txtEdit")); input && input->isVisible())
            QTest::keyClicks(input, QStringLiteral("left turntable"));
    });
    VexaMessageBoxYesNoCancel question(QStringLiteral("#SaveChanges"));
    VexaExtendedMessageBox input(QString(), QStringLiteral("#DeviceName"), QString(), QString());
    int result = -1;
    bool accepted = false;
    QString text;
    ASSERT_TRUE(RunOnWorker([&] {
        result = ExecMessageBox(&question);
        accepted = ExecMessageBoxAccepted(&question);
        text = input.GetText();
    }));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(text, QStringLiteral("left turntable"));
}

// A worker without a box builds and shows one on the GUI thread.
TEST(MessageBoxFromWorker, WorkerBuildsTheBoxOnTheGuiThread)
{
    ScopedAnswerer answerer(Answer::FirstButton);
    int code = -1;
    bool ran = false;
    QThread* builtOn = nullptr;
    ASSERT_TRUE(RunOnWorker([&] {
        ran = RunOnGuiThread([&] {
            VexaMessageBoxCustomButtons box(QString(), QStringLiteral("Couldn't open file /tmp/scan.vxm"),
                                            QStringLiteral("Retry"), QStringLiteral("Cancel"), QString());
            builtOn = box.thread();
            code = ExecMessageBoxButton(&box);
        });
    }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(builtOn, QApplication::instance()->thread());
    EXPECT_EQ(code, MessageBoxFirstButton);
}

TEST(MessageBoxFromWorker, RunOnGuiThreadRunsAtOnceOnTheGuiThread)
{
    EXPECT_TRUE(IsGuiThread());
    bool ran = false;
    EXPECT_TRUE(RunOnGuiThread([&] { ran = true; }));
    EXPECT_TRUE(ran);
    bool onWorker = true;
    ASSERT_TRUE(RunOnWorker([&] { onWorker = IsGuiThread(); }));
    EXPECT_FALSE(onWorker);
}

// A new title or text from a worker reaches the box on its own thread; the
// text is shown as given, untranslated and literal.
TEST(MessageBoxFromWorker, RetitleAndNewTextArriveOnTheBoxThread)
{
    VexaMessageBoxYesNoCancel box(QStringLiteral("#SaveChanges"));
    ASSERT_TRUE(RunOnWorker([&] {
        emit box.SignalSetTitle(QStringLiteral("Upload"));
        emit box.SignalSetText(QStringLiteral("<i>42%</i> uploaded"));
    }));
    QApplication::processEvents();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Upload"));
    EXPECT_EQ(box.Title(), QStringLiteral("Upload"));
    EXPECT_EQ(box.Text(), QStringLiteral("<i>42%</i> uploaded"));
    EXPECT_EQ(box.Form().textBrowser->toPlainText(), QStringLiteral("<i>42%</i> uploaded"));
}

// Several workers asking at once each get their own answer.
TEST(MessageBoxFromWorker, ConcurrentQuestionsAreAnsweredOneByOne)
{
    ScopedAnswerer answerer(Answer::ThirdButton);
    VexaMessageBoxYesNoCancel first(QStringLiteral("#First"));
    VexaMessageBoxYesNoCancel second(QStringLiteral("#Second"));
    std::atomic<int> firstCode{0};
    std::atomic<int> secondCode{0};
    ASSERT_TRUE(RunOnWorker([&] {
        QThread* other = QThread::create([&] { secondCode = ExecMessageBoxButton(&second); });
        other->start();
        firstCode = ExecMessageBoxButton(&first);
        other->wait();
        delete other;
    }));
    EXPECT_EQ(firstCode, MessageBoxCancel);
    EXPECT_EQ(secondCode, MessageBoxCancel);
    EXPECT_EQ(answerer->Seen().size(), 2u);
}

} // namespace
