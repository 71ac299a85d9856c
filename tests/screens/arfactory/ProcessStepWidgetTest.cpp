/*
 * Drives a step header with simulated mouse events and checks that its click signal and cursor
 * follow the clickable flag, then that its icon label shows the pixmap of the current state.
 * Clickability and the active state are set separately, and each test covers one of them.
 */
#include "screens/arfactory/ProcessStepWidget.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

TEST(ProcessStepWidget, AClickCountsOnlyOnAClickableHeader)
{
    ProcessStepWidget step;
    // The fixed size makes (10, 10) fall inside the widget and (300, 10) outside its width of 120.
    step.resize(120, 40);
    step.show();
    QSignalSpy clicked(&step, &ProcessStepWidget::SignalLeftMouseButtonClick);
    QTest::mouseClick(&step, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(step.cursor().shape(), Qt::ArrowCursor);

    step.SetClickable(true);
    EXPECT_EQ(step.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&step, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    // The right button leaves the count at 1 even while the header is clickable.
    QTest::mouseClick(&step, Qt::RightButton);
    EXPECT_EQ(clicked.count(), 1);
    // Pressed inside, released outside: no click.
    QTest::mousePress(&step, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(&step, Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
    EXPECT_EQ(clicked.count(), 1);

    step.SetClickable(false);
    EXPECT_EQ(step.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(&step, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(ProcessStepWidget, ShowsThePictureOfItsState)
{
    ProcessStepWidget step;
    step.SetInactiveIcon(QStringLiteral(":/Revidovuz/icons/grey/arfactory/step_2_gray.svg"));
    // Copies of a QPixmap share their cache key, so equal keys mean the label holds that very
    // pixmap and not merely a similar one.
    EXPECT_EQ(step.IconLabel()->pixmap(Qt::ReturnByValue).cacheKey(), step.InactivePixmap().cacheKey());
    step.SetActiveIcon(QStringLiteral(":/Revidovuz/icons/grey/arfactory/step_2.svg"));
    step.SetActive(true);
    EXPECT_EQ(step.IconLabel()->pixmap(Qt::ReturnByValue).cacheKey(), step.ActivePixmap().cacheKey());
    EXPECT_FALSE(step.ActivePixmap().isNull());
    // Setting the icon of the state being shown replaces the picture at once. A path that does not
    // load leaves the label with a null pixmap, not with the previous picture.
    step.SetActiveIcon(QStringLiteral(":/no/such/picture.svg"));
    EXPECT_TRUE(step.IconLabel()->pixmap(Qt::ReturnByValue).isNull());
    step.SetStepText(QStringLiteral("Step 2"));
    step.SetTitle(QStringLiteral("Create hologram"));
    EXPECT_EQ(step.StepLabel()->text(), QStringLiteral("Step 2"));
    EXPECT_EQ(step.TitleLabel()->text(), QStringLiteral("Create hologram"));
}

} // namespace
