/*
 * Checks that the combo box emits AboutToShowPopup before its list opens, so a receiver can still
 * replace the rows, and that closing the list emits nothing.
 */
#include "widgets/controls/ComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(ComboBox, ReceiversRefillTheListBeforeThePopupOpens)
{
    vexawidgets::ComboBox box;
    box.addItem(QStringLiteral("stale"));
    box.show();
    // Starts false, so the test also fails if the signal never comes.
    bool popupWasHidden = false;
    QObject::connect(&box, &vexawidgets::ComboBox::AboutToShowPopup, [&box, &popupWasHidden] {
        popupWasHidden = !box.view()->isVisible();
        // Clearing and refilling inside the signal works only because the popup has not been laid
        // out yet.
        box.clear();
        box.addItems({QStringLiteral("front"), QStringLiteral("left"), QStringLiteral("top")});
    });
    box.showPopup();
    QApplication::processEvents();
    EXPECT_TRUE(popupWasHidden);
    ASSERT_TRUE(box.view()->isVisible());
    ASSERT_EQ(box.view()->model()->rowCount(), 3);
    EXPECT_EQ(box.view()->model()->index(2, 0).data().toString(), QStringLiteral("top"));
    // The popup is sized for the new rows.
    EXPECT_GE(box.view()->height(), 3 * box.view()->sizeHintForRow(0));
}

TEST(ComboBox, ClosingThePopupEmitsNothing)
{
    vexawidgets::ComboBox box;
    box.addItems({QStringLiteral("a"), QStringLiteral("b")});
    box.show();
    QSignalSpy spy(&box, &vexawidgets::ComboBox::AboutToShowPopup);
    box.showPopup();
    EXPECT_EQ(spy.count(), 1);
    box.hidePopup();
    QApplication::processEvents();
    EXPECT_FALSE(box.view()->isVisible());
    // Still the one signal from opening.
    EXPECT_EQ(spy.count(), 1);
}

} // namespace
