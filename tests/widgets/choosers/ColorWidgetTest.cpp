/*
 * Checks the colour widgets: the name on the label, the swatch pixmap, the dialog and the number
 * of times the swatch is built. Pixels are read from the pixmap on the label, so sizes and
 * positions are in device pixels and depend on the screen's ratio. The scale factor has to be set
 * before the application starts, so the ratio 2 case runs in a child process started by another
 * test. Tests that read the swatch of a shown widget first wait until its window is exposed.
 */
#include "widgets/choosers/ColorWidget.h"

#include "tests/widgets/support/ChildTest.h"

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The colour at the centre of the swatch the widget shows.
QColor SwatchCentre(const ColorSwatchFrame& widget)
{
    // The argument picks the overload that returns a pixmap by value instead of the older one that
    // returns a pointer.
    const QPixmap swatch = widget.PixmapLabel()->pixmap(Qt::ReturnByValue);
    const QImage image = swatch.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

template <typename Widget>
void ExpectWhiteWithOutline(const QColor& outline)
{
    Widget widget;
    widget.resize(304, 46);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    EXPECT_EQ(widget.GetColor(), QColor(Qt::white));
    EXPECT_EQ(widget.ColorLabel()->text(), QStringLiteral("#FFFFFF"));
    const QImage image = widget.PixmapLabel()->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_FALSE(image.isNull());
    // The swatch is a square as high as the widget, less the frame on both sides and 2 more
    // pixels: with a frame width of 1 that is 46 - 2 - 2 = 42.
    EXPECT_EQ(image.width(), 46 - 2 * widget.frameWidth() - 2);
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::white));
    // The outline crosses the middle row at the inset (3 pixels at ratio 1).
    EXPECT_EQ(image.pixelColor(SwatchInset(1.0), image.height() / 2), outline);
    // Column 0 lies outside the outline, in the white margin.
    EXPECT_EQ(image.pixelColor(0, image.height() / 2), QColor(Qt::white));
}

TEST(ColorWidget, StartsWhiteWithItsOutline)
{
    ExpectWhiteWithOutline<ColorWidget>(QColor(120, 120, 120));
    ExpectWhiteWithOutline<ColorWidgetForBackgroundColorSelection>(QColor(198, 198, 198));
    ColorWidgetForBackgroundColorSelection background;
    EXPECT_EQ(background.ChooseButton()->font().pointSize(), 13);
}

TEST(ColorWidget, SetColorNamesItAndRedrawsTheSwatch)
{
    ColorWidget widget(QColor(0, 0, 255));
    EXPECT_EQ(widget.ColorLabel()->text(), QStringLiteral("#0000FF"));
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.SetColor(QColor(255, 0, 0));
    EXPECT_EQ(widget.GetColor(), QColor(255, 0, 0));
    EXPECT_EQ(widget.ColorLabel()->text(), QStringLiteral("#FF0000"));
    // Paints at once instead of waiting for the event loop, so the pixmap read next is up to date.
    widget.repaint();
    EXPECT_EQ(SwatchCentre(widget), QColor(255, 0, 0));
}

TEST(ColorWidget, TheButtonOnlyAsksTheOwner)
{
    ColorWidget widget;
    QSignalSpy asked(&widget, &ColorWidget::ChooseColorClick);
    QTest::mouseClick(widget.ChooseButton(), Qt::LeftButton);
    EXPECT_EQ(asked.count(), 1);
    // The click gives one signal and opens no dialog; choosing a colour is left to whoever is
    // connected.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Answers the colour dialog ChooseColor opens: a colour, or a cancel.
void AnswerColorDialog(const QColor& choice)
{
    // ChooseColor blocks in the dialog's own event loop, so the answer must be queued before that
    // call and runs once the loop turns. The colour is captured by copy because this function has
    // returned by then.
    QTimer::singleShot(0, [choice] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // A default QColor is invalid and stands for pressing cancel.
        if (choice.isValid()) {
            dialog->setCurrentColor(choice);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

TEST(ColorWidget, ACancelledDialogChangesNothing)
{
    ColorWidget widget(QColor(10, 200, 30));
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const int builds = widget.SwatchBuilds();
    AnswerColorDialog(QColor());
    widget.ChooseColor();
    EXPECT_EQ(widget.GetColor(), QColor(10, 200, 30));
    // 10, 200 and 30 are 0A, C8 and 1E in hexadecimal; the leading zero must stay.
    EXPECT_EQ(widget.ColorLabel()->text(), QStringLiteral("#0AC81E"));
    // A cancel must not even rebuild the swatch, which an equal colour alone would not show.
    EXPECT_EQ(widget.SwatchBuilds(), builds);
    EXPECT_EQ(SwatchCentre(widget), QColor(10, 200, 30));

    AnswerColorDialog(QColor(0, 0, 255));
    widget.ChooseColor();
    EXPECT_EQ(widget.GetColor(), QColor(0, 0, 255));
    EXPECT_EQ(widget.ColorLabel()->text(), QStringLiteral("#0000FF"));
    EXPECT_EQ(SwatchCentre(widget), QColor(0, 0, 255));
}

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, so counting does not change the painting.
        return false;
    }
};

TEST(ColorWidget, AnIdleWidgetIsNotPaintedAgainAndAgain)
{
    ColorWidget widget(QColor(200, 100, 0));
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    // Lets the paints and layout work left from showing the window finish before counting starts.
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
    PaintCounter counter;
    widget.installEventFilter(&counter);
    // The label is watched as well, because setting its pixmap schedules a paint: a swatch rebuilt
    // on each paint would keep the widget painting forever.
    widget.PixmapLabel()->installEventFilter(&counter);
    const int builds = widget.SwatchBuilds();
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(widget.SwatchBuilds(), builds);
    // A real change draws the swatch once more.
    widget.resize(widget.width(), widget.height() + 10);
    // A visible widget gets its resize event inside resize(), so the new build is counted without
    // running the event loop.
    EXPECT_EQ(widget.SwatchBuilds(), builds + 1);
}

TEST(ColorSwatch, AtRatioTwoThePenIsFourAndTheInsetTen)
{
    EXPECT_EQ(SwatchPenWidth(2.0), 4);
    // The inset does not simply double with the ratio: it is 3 at ratio 1 and 10 at ratio 2, while
    // the pen goes from 2 to 4.
    EXPECT_EQ(SwatchInset(2.0), 10);
    EXPECT_EQ(SwatchPenWidth(1.0), 2);
    EXPECT_EQ(SwatchInset(1.0), 3);
    QPixmap pixmap(60, 60);
    pixmap.fill(Qt::transparent);
    DrawSwatch(pixmap, QColor(255, 0, 0), QColor(120, 120, 120), 2.0);
    // A 4-pixel pen centred on x = 10 covers about 8 to 12, so 7 is still margin and 13 is already
    // fill.
    const QImage image = pixmap.toImage();
    EXPECT_EQ(image.pixelColor(7, 30), QColor(Qt::white));   // outside the 4-pixel pen around x = 10
    EXPECT_EQ(image.pixelColor(10, 30), QColor(120, 120, 120));
    EXPECT_EQ(image.pixelColor(13, 30), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(30, 30), QColor(255, 0, 0));
    // Too small for the inset: nothing is drawn.
    QPixmap tiny(20, 20);
    // An inset of 10 on both sides uses up all 20 pixels. The transparent fill makes an untouched
    // pixmap recognisable by its alpha of 0.
    tiny.fill(Qt::transparent);
    DrawSwatch(tiny, QColor(255, 0, 0), QColor(120, 120, 120), 2.0);
    EXPECT_EQ(tiny.toImage().pixelColor(10, 10).alpha(), 0);
}

TEST(ColorWidgetScale, TheSwatchFollowsTheScreensRatio)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    environment.insert(QStringLiteral("VELMORA_TEST_SCALED"), QStringLiteral("1"));
    // The filter selects the ColorWidgetScaled tests only, so the child does not start this test
    // again.
    velmoratest::ExpectChildPassed(velmoratest::RunChildTest(QStringLiteral("ColorWidgetScaled.*"), environment));
}

TEST(ColorWidgetScaled, DrawsAtRatioTwo)
{
    // In a normal run the ratio need not be 2, so the pixel positions below would not hold.
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_SCALED"))
        GTEST_SKIP() << "runs as the child of ColorWidgetScale.TheSwatchFollowsTheScreensRatio";
    ColorWidget widget(QColor(255, 0, 0));
    widget.resize(304, 46);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    ASSERT_DOUBLE_EQ(widget.devicePixelRatioF(), 2.0);
    const QPixmap swatch = widget.PixmapLabel()->pixmap(Qt::ReturnByValue);
    EXPECT_DOUBLE_EQ(swatch.devicePixelRatio(), 2.0);
    // The logical side is computed as at ratio 1 and then doubled: with a frame width of 1, 42 * 2
    // = 84.
    const int side = (46 - 2 * widget.frameWidth() - 2) * 2;
    EXPECT_EQ(swatch.width(), side);
    const QImage image = swatch.toImage();
    EXPECT_EQ(image.pixelColor(7, side / 2), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(10, side / 2), QColor(120, 120, 120));
    EXPECT_EQ(image.pixelColor(side / 2, side / 2), QColor(255, 0, 0));
}

} // namespace
