/*
 * Checks that the check mark of the combo box stays with the current item, how the delegate paints
 * it, and where the popup list opens. Painting is tested by calling the delegate on an image,
 * without showing a window. The popup check is a shared helper that runs once on the platform of
 * the test program and once in a child process on an X server.
 */
#include "widgets/inputs/CheckedComboBox.h"

#include "tests/widgets/support/ChildTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

TEST(CheckedComboBox, TheMarkFollowsTheCurrentItem)
{
    CheckedComboBox box;
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.Delegate()->CheckedRow(), -1);
    // QComboBox makes the first item added to an empty box current by itself, and the mark must
    // follow without a call to setCurrentIndex.
    box.addItem(QStringLiteral("cm"));
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.Delegate()->CheckedRow(), 0);
    box.addItems({QStringLiteral("m"), QStringLiteral("mm")});
    box.setCurrentIndex(2);
    EXPECT_EQ(box.Delegate()->CheckedRow(), 2);
    EXPECT_EQ(box.view()->itemDelegate(), box.Delegate());

    // Reset empties the box and returns -1, the index of no selection. The delegate must survive
    // it and stay installed on the view.
    EXPECT_EQ(box.Reset(), -1);
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.Delegate()->CheckedRow(), -1);
    EXPECT_EQ(box.view()->itemDelegate(), box.Delegate());
}

TEST(CheckedComboBox, OnlyTheCheckedRowIsBlackWithTheIcon)
{
    CheckedComboBox box;
    box.addItems({QStringLiteral("cm"), QStringLiteral("m")});
    CheckedItemDelegate* delegate = box.Delegate();
    // With an empty icon the area below would hold no pixels and the comparison would prove
    // nothing.
    ASSERT_FALSE(delegate->GetCheckSize().isEmpty());
    // Paints a single row onto a white 120 x 24 image. Row 0 is the checked one, since the first
    // item added became current.
    const auto paintRow = [&](int row) {
        QImage image(120, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(box.view());
        option.rect = image.rect();
        delegate->paint(&painter, option, box.model()->index(row, 0));
        return image;
    };
    const QSize check = delegate->GetCheckSize();
    // The icon is expected 13 pixels from the right edge and centred in height. An icon 10 pixels
    // wide would start at x = 120 - 13 - 10 = 97. A change to the delegate's margin must be
    // repeated here.
    const QRect iconArea(120 - 13 - check.width(), (24 - check.height()) / 2, check.width(), check.height());
    const auto darkIn = [](const QImage& image, const QRect& area) {
        int dark = 0;
        // QRect::bottom() and right() are the last row and column inside the area, so the loops
        // include them.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        return dark;
    };
    EXPECT_GT(darkIn(paintRow(0), iconArea), 3);
    EXPECT_EQ(darkIn(paintRow(1), iconArea), 0);
}

// The box's list below (or above) its parent, right edges aligned.
void ExpectPopupPlacement()
{
    // The ASSERT macros return from this function only, so it has to return void and a caller
    // would carry on after a failure.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool nearBottom : {false, true}) {
        QWidget parent;
        parent.resize(300, 40);
        // Near the bottom the 40 pixel high parent starts 60 above the end, which leaves about 20
        // pixels below it, too few for five rows.
        parent.move(area.left() + 100, nearBottom ? area.height() - 60 : area.top() + 100);
        CheckedComboBox box(&parent);
        box.addItems({QStringLiteral("cm"), QStringLiteral("m"), QStringLiteral("mm"), QStringLiteral("in"),
                      QStringLiteral("ft")});
        // The box ends at x = 280 while the parent ends at 300, so a list aligned to the box
        // instead of the parent would be noticed.
        box.setGeometry(200, 5, 80, 30);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        box.showPopup();
        // The view sits inside the popup's own frame, and it is this frame that is placed on the
        // screen.
        QWidget* container = box.view()->parentWidget();
        ASSERT_NE(container, nullptr);
        // The wait ends as soon as the list is visible; 30 seconds is only the upper limit for a
        // slow machine.
        ASSERT_TRUE(QTest::qWaitFor([&] { return container->isVisible(); }, 30000));
        const QPoint origin = parent.mapToGlobal(QPoint(0, 0));
        EXPECT_GE(container->minimumWidth(), box.width() + box.Delegate()->GetCheckSize().width() + 5);
        EXPECT_GE(container->width(), container->minimumWidth());
        // Uses x + width, as QRect::right() would be one pixel less.
        EXPECT_EQ(container->x() + container->width(), origin.x() + parent.width());
        if (nearBottom)
            EXPECT_EQ(container->y(), origin.y() - container->height());
        else
            EXPECT_EQ(container->y(), origin.y() + parent.height());
        box.hidePopup();
    }
}

TEST(CheckedComboBox, ThePopupOpensBelowItsParentOrAboveNearTheBottom)
{
    ExpectPopupPlacement();
}

// The same on a real X server, where the window manager-less Xvfb places
// top-level windows where they ask.
TEST(CheckedComboBox, ThePopupPlacementHoldsOnAnXServer)
{
    QStringList launcher;
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    // xvfb-run is preferred even when a display exists, and -a lets it pick a free display number.
    // Without it the child uses the display given by DISPLAY; the test is skipped only if both are
    // missing.
    if (!xvfbRun.isEmpty())
        launcher << xvfbRun << QStringLiteral("-a") << QStringLiteral("-s") << QStringLiteral("-screen 0 1280x800x24");
    else if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X server and no xvfb-run";
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The child test below looks for this variable and skips itself without it, so an ordinary run
    // does not execute it on the wrong platform.
    environment.insert(QStringLiteral("VELMORA_TEST_COMBO_ON_X"), QStringLiteral("1"));
    velmoratest::ExpectChildPassed(velmoratest::RunChildTest(QStringLiteral("CheckedComboBoxOnX.*"), environment, launcher));
}

TEST(CheckedComboBoxOnX, PlacesThePopup)
{
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_COMBO_ON_X"))
        GTEST_SKIP() << "runs as the child of CheckedComboBox.ThePopupPlacementHoldsOnAnXServer";
    // Stops the child if Qt did not start on xcb, where a pass would say nothing about X.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ExpectPopupPlacement();
}

} // namespace
