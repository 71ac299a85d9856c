/*
 * Checks that log and progress messages reach the three widgets only while the registration object
 * lives; each round ends with processEvents, so that queued delivery has happened before the
 * widgets are read.
 */
#include "screens/mainwindow/MainWindowLogWidgets.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(MainWindowLogWidgets, RegisteredWhileAliveOnly)
{
    QTextEdit view;
    QProgressBar bar;
    QLabel label;
    auto registration = std::make_unique<MainWindowLogWidgets>(&view, &bar, &label);
    LogHub::Log("opened", false);
    LogHub::Progress(0.5f, "Loading");
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.toPlainText().endsWith(": opened\n"));
    EXPECT_EQ(bar.value(), 50);
    EXPECT_EQ(label.text(), "Loading... 50%  ");

    // Destroying the registration must stop delivery: the bar keeps 50 although 0.9 is reported.
    registration.reset();
    LogHub::Log("closed", false);
    LogHub::Progress(0.9f, "Loading");
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.toPlainText().contains("closed"));
    EXPECT_EQ(bar.value(), 50);
}

} // namespace
