/*
 * Drives the calendar widget as a user would, through its text field, its button and the popup
 * calendar. Typed keys are formatted at once, Return completes the date, and a day clicked in the
 * popup is written back to the field. GetDate reads its answer from the field's text.
 */
#include "widgets/calendar/VexaCalendarWidget.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

TEST(VexaCalendarWidget, ReadsTheFieldAsADate)
{
    VexaCalendarWidget widget;
    EXPECT_EQ(widget.GetDate(), QDate::currentDate());
    // Text set by code is not clamped as typed text is: the 30th stays, and the date is invalid.
    widget.DateField()->setText(QStringLiteral("2021.02.30"));
    EXPECT_FALSE(widget.GetDate().isValid());
    widget.DateField()->setText(QStringLiteral("2021.02.28"));
    EXPECT_EQ(widget.GetDate(), QDate(2021, 2, 28));
    EXPECT_EQ(widget.DateField()->maxLength(), 10);
}

TEST(VexaCalendarWidget, TypingIsFormattedAndLeavingTheFieldCompletesIt)
{
    VexaCalendarWidget widget;
    widget.show();
    widget.DateField()->setFocus();
    QTest::keyClicks(widget.DateField(), QStringLiteral("20211"));
    EXPECT_EQ(widget.DateField()->text(), QStringLiteral("2021.1"));
    // The month now reads 15, is clamped to 12 and gets its separator, hence the cursor at 8.
    QTest::keyClicks(widget.DateField(), QStringLiteral("5"));
    EXPECT_EQ(widget.DateField()->text(), QStringLiteral("2021.12."));
    EXPECT_EQ(widget.DateField()->cursorPosition(), 8);
    QTest::keyClicks(widget.DateField(), QStringLiteral("4"));
    // Return ends the editing, which pads the day from 4 to 04.
    QTest::keyClick(widget.DateField(), Qt::Key_Return);
    EXPECT_EQ(widget.DateField()->text(), QStringLiteral("2021.12.04"));
    EXPECT_EQ(widget.GetDate(), QDate(2021, 12, 4));
}

TEST(VexaCalendarWidget, ADayClickedInThePopupIsWrittenAndHidesIt)
{
    VexaCalendarWidget widget;
    widget.show();
    widget.DateField()->setText(QStringLiteral("2021.03.10"));
    QTest::mouseClick(widget.CalendarButton(), Qt::LeftButton);
    QCalendarWidget* calendar = widget.Calendar();
    ASSERT_TRUE(calendar->isVisible());
    // The popup opens on the date in the field, not on today.
    EXPECT_EQ(calendar->selectedDate(), QDate(2021, 3, 10));
    EXPECT_TRUE(calendar->windowFlags() & Qt::Popup);
    EXPECT_EQ(calendar->pos(), widget.DateField()->mapToGlobal(QPoint(0, 0)));
    // The 17th occurs once in any month's table.
    auto* table = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    // The table is found by the object name Qt gives it inside QCalendarWidget; stop here if that
    // name finds nothing.
    ASSERT_NE(table, nullptr);
    QModelIndex day;
    for (int row = 0; row < table->model()->rowCount() && !day.isValid(); ++row)
        for (int column = 0; column < table->model()->columnCount(); ++column)
            if (table->model()->index(row, column).data().toString() == QStringLiteral("17"))
                day = table->model()->index(row, column);
    ASSERT_TRUE(day.isValid());
    // Item views take mouse events on their viewport, and visualRect is in its coordinates.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(day).center());
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(widget.DateField()->text(), QStringLiteral("2021.03.17"));
}

} // namespace
