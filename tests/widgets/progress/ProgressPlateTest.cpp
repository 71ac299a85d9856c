/*
 * Runs the free plate functions on the GUI thread against the one holder that GetProgressPlate()
 * returns. A PlateTestWindow brings a presenter into that holder for as long as it lives, and the
 * tests reach the dialog through the presenter to read labels, value and position. Updates to a
 * shown plate go through the event queue, so a test calls Pump() between a setter and the check of
 * its effect. The holder is shared by the tests, so each has to let its window go and leave the
 * holder empty for the next.
 */
#include "tests/support/QtPrinters.h"
#include "tests/widgets/progress/PlateTestWindow.h"

#include "widgets/progress/ProgressPlateDialog.h"
#include "widgets/progress/ProgressPlatePresenter.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStyle>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Queued work may queue more (a log report reaches the updater, which
// queues the value), so the loop is run a few times.
void Pump()
{
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
}

// Asked anew at each use, because the presenter goes with its main window and the answer is then
// null.
ProgressPlatePresenter* Presenter()
{
    return GetProgressPlate().Presenter();
}

// Ends a scope both ways, through the deleter with a null pointer and by resetting a fresh one.
// The final Pump() runs whatever the calls queued, so trouble in delayed work shows up here too.
void CallEveryPlateFunction()
{
    ShowProgressPlate(QStringLiteral("Saving"), QStringLiteral("done"));
    SetProgressPlateCaption(QStringLiteral("Packing"));
    SetProgressPlateSuffix(QStringLiteral("left"));
    SetProgressPlateValue(30);
    HideProgressPlate();
    DeleteProgressPlateScope(nullptr);
    MakeProgressPlateScope().reset();
    Pump();
}

TEST(ProgressPlate, EveryFunctionIsHarmlessWithoutAPresenter)
{
    ASSERT_EQ(Presenter(), nullptr);
    CallEveryPlateFunction();
    // Without a main window no presenter is made, and the holder stays empty.
    CreateProgressPlate(GetProgressPlate(), nullptr);
    EXPECT_EQ(Presenter(), nullptr);
    {
        PlateTestWindow window;
        ASSERT_NE(Presenter(), nullptr);
    }
    EXPECT_EQ(Presenter(), nullptr);
    CallEveryPlateFunction();
    // The window has already emptied the holder, so this destroys nothing and must still be
    // harmless.
    DestroyProgressPlate(GetProgressPlate());
}

// The main window deleting its children takes the presenter with it; the
// holder must not keep a dangling pointer.
TEST(ProgressPlate, MainWindowDeletingThePresenterEmptiesTheHolder)
{
    // Held by a raw pointer because the test itself has to end the window's life between the two
    // checks.
    auto* window = new QWidget;
    CreateProgressPlate(GetProgressPlate(), window);
    ASSERT_NE(Presenter(), nullptr);
    delete window;
    EXPECT_EQ(Presenter(), nullptr);
    CallEveryPlateFunction();
}

TEST(ProgressPlate, ShowSetsTextsAndReportsVisibility)
{
    PlateTestWindow window;
    window.show();
    ShowProgressPlate(QStringLiteral("Texturing"), QStringLiteral("completed"));
    // Hiding does not delete the dialog, so this pointer is still good for the visibility check
    // after HideProgressPlate().
    ProgressPlateDialog* plate = Presenter()->Plate();
    EXPECT_TRUE(plate->isVisible());
    EXPECT_EQ(plate->CaptionLabel()->text(), QStringLiteral("Texturing"));
    EXPECT_EQ(plate->SuffixLabel()->text(), QStringLiteral("completed"));
    // The trailing space is part of the label's text; a comparison without it would fail.
    EXPECT_EQ(plate->PercentLabel()->text(), QStringLiteral("0% "));
    // The value is queued even on the GUI thread.
    SetProgressPlateValue(57);
    EXPECT_EQ(plate->PercentLabel()->text(), QStringLiteral("0% "));
    Pump();
    EXPECT_EQ(plate->PercentLabel()->text(), QStringLiteral("57% "));
    EXPECT_EQ(plate->Value(), 57);
    SetProgressPlateCaption(QStringLiteral("Packing"));
    SetProgressPlateSuffix(QStringLiteral("of the archive"));
    Pump();
    EXPECT_EQ(plate->CaptionLabel()->text(), QStringLiteral("Packing"));
    EXPECT_EQ(plate->SuffixLabel()->text(), QStringLiteral("of the archive"));
    HideProgressPlate();
    EXPECT_FALSE(plate->isVisible());
    // One entry for the show and one for the hide: changes of text or value report no visibility.
    EXPECT_EQ(window.visibility, (QList<bool>{true, false}));
}

// A second show only replaces the texts and resets the value: after one
// hide the plate no longer follows the log hub, so it was registered once.
TEST(ProgressPlate, SecondShowReplacesTextsWithoutSecondRegistration)
{
    PlateTestWindow window;
    window.show();
    ShowProgressPlate(QStringLiteral("Saving"), QStringLiteral("done"));
    ProgressPlateDialog* plate = Presenter()->Plate();
    // The hub reports a fraction and the plate shows percent, so 0.4 becomes 40.
    LogHub::Progress(0.4f, "#Saving");
    Pump();
    EXPECT_EQ(plate->Value(), 40);
    ShowProgressPlate(QStringLiteral("Uploading"), QStringLiteral("sent"));
    EXPECT_EQ(plate->CaptionLabel()->text(), QStringLiteral("Uploading"));
    EXPECT_EQ(plate->SuffixLabel()->text(), QStringLiteral("sent"));
    EXPECT_EQ(plate->Value(), 0);
    LogHub::Progress(0.75f, nullptr);
    Pump();
    EXPECT_EQ(plate->PercentLabel()->text(), QStringLiteral("75% "));
    HideProgressPlate();
    EXPECT_FALSE(Presenter()->IsShown());
    LogHub::Progress(0.9f, nullptr);
    Pump();
    // Still 75 and not 90: a second registration would have outlived the single hide and let the
    // 0.9 through.
    EXPECT_EQ(plate->Value(), 75);
    // A second hide does nothing.
    HideProgressPlate();
    // The second show reports true again although the plate was already visible, while the second
    // hide reports nothing.
    EXPECT_EQ(window.visibility, (QList<bool>{true, true, false}));
}

TEST(ProgressPlate, RefusesEveryCloseWhileShown)
{
    PlateTestWindow window;
    window.show();
    // This dialog has no parent and is never handed to the plate, so the refusal has to reach
    // unrelated windows as well.
    QDialog dialog;
    dialog.show();
    ShowProgressPlate(QStringLiteral("Saving"), QString());
    EXPECT_FALSE(dialog.close());
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(window.isVisible());
    HideProgressPlate();
    EXPECT_TRUE(dialog.close());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(window.close());
}

// Ten pixels from the main window's right edge and twelve below the title
// bar height, following the window when it moves.
TEST(ProgressPlate, SitsAtTheMainWindowsTopRight)
{
    PlateTestWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ShowProgressPlate(QStringLiteral("Saving"), QString());
    ProgressPlateDialog* plate = Presenter()->Plate();
    // As a top-level window the plate gives pos() in screen coordinates, the same as the main
    // window's. A child's position would be relative to its parent and could not be compared
    // below.
    ASSERT_TRUE(plate->isWindow());
    const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // A lambda, so that the position is worked out again from the window's current place. After
    // the move to (300, 200) the plate's x is 300 plus the window's width, less the plate's width
    // and 10.
    const auto expected = [&] {
        return QPoint(window.pos().x() + window.width() - plate->width() - 10, window.pos().y() + titleBar + 12);
    };
    EXPECT_EQ(plate->pos(), expected());
    window.move(300, 200);
    Pump();
    // Proves that the move took effect. Otherwise the next check could pass with both windows
    // still at the old place.
    EXPECT_EQ(window.pos(), QPoint(300, 200));
    EXPECT_EQ(plate->pos(), expected());
    HideProgressPlate();
}

TEST(ProgressPlate, FollowsTheMainWindowsHideAndShow)
{
    PlateTestWindow window;
    window.show();
    ShowProgressPlate(QStringLiteral("Saving"), QString());
    ProgressPlateDialog* plate = Presenter()->Plate();
    window.hide();
    EXPECT_FALSE(plate->isVisible());
    // Being shown is kept apart from being visible: the presenter remembers the plate while the
    // main window is hidden, so it comes back without another ShowProgressPlate().
    EXPECT_TRUE(Presenter()->IsShown());
    window.show();
    EXPECT_TRUE(plate->isVisible());
    HideProgressPlate();
}

TEST(ProgressPlate, ScopeHidesThePlateWhenItGoes)
{
    PlateTestWindow window;
    window.show();
    {
        // Made before the plate is shown; it is the end of the scope that hides the plate, not its
        // creation.
        ProgressPlateScopePtr scope = MakeProgressPlateScope();
        ShowProgressPlate(QStringLiteral("Exporting"), QString());
        EXPECT_TRUE(Presenter()->IsShown());
    }
    EXPECT_FALSE(Presenter()->IsShown());
    EXPECT_FALSE(Presenter()->Plate()->isVisible());
}

} // namespace
