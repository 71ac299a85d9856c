/*
 * Runs console commands through a scripted prompt and by direct call, checking that a registered
 * name matches in any case with outer blanks ignored, and that only the arguments reach its
 * handler.
 */
#include "screens/developer/VexaDeveloper.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

TEST(VexaDeveloper, RunsTheCommandItIsGiven)
{
    VexaDeveloper console;
    QStringList received;
    console.RegisterCommand(QStringLiteral("Switch"), [&](const QStringList& arguments) { received = arguments; });
    QString next = QStringLiteral("  switch 15  ");
    console.SetCommandPrompt([&](QWidget*, QString& line) {
        line = next;
        return true;
    });
    console.RunCommand();
    EXPECT_EQ(received, QStringList{QStringLiteral("15")});

    received.clear();
    EXPECT_FALSE(console.Execute(QStringLiteral("unknown 1")));
    EXPECT_FALSE(console.Execute(QStringLiteral("   ")));
    // The line is filled in although the prompt reports a cancel, so the return value must decide.
    console.SetCommandPrompt([&](QWidget*, QString& line) {
        line = QStringLiteral("switch 3");
        return false; // cancelled
    });
    console.RunCommand();
    EXPECT_TRUE(received.isEmpty());
}
