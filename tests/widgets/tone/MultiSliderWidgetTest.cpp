/*
 * Exercises a MultiSliderWidget without showing it: values and colours through its accessors,
 * painting through grabbed images, and dragging through mouse events. Setting values from code is
 * silent and only the mouse emits SignalSliderChangeEvent. The painting tests compare whole images
 * of two states, so they need no knowledge of the exact shape of a handle.
 */
#include "tests/widgets/tone/ToneTestSupport.h"
#include "widgets/tone/MultiSliderWidget.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace vexawidgets;
using velmoratest::Press;

namespace {

// The test reads values by handle index, so the list needs at least count entries.
struct SpreadCase
{
    size_t count;
    std::vector<int> values; // also the greys
};

} // namespace

class MultiSliderSpread : public ::testing::TestWithParam<SpreadCase>
{
};

TEST_P(MultiSliderSpread, SpreadsHandlesFromBlackToWhite)
{
    MultiSliderWidget slider;
    slider.SetMinimum(0);
    slider.SetMaximum(255);
    slider.SetSliderCount(GetParam().count);
    ASSERT_EQ(slider.GetSliderCount(), GetParam().count);
    for (size_t i = 0; i < GetParam().count; ++i) {
        // Handles are spaced evenly and rounded. Five over 0..255 lie 63.75 apart, which gives 0,
        // 64, 128, 191 and 255; a single handle sits at the minimum.
        const int expected = GetParam().values[i];
        EXPECT_EQ(slider.GetSliderValue(i), expected) << i;
        EXPECT_EQ(slider.GetSliderColor(i), QColor(expected, expected, expected)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, MultiSliderSpread,
                         ::testing::Values(SpreadCase{1, {0}}, SpreadCase{2, {0, 255}},
                                           SpreadCase{5, {0, 64, 128, 191, 255}}));

TEST(MultiSliderWidget, SetSliderValueClampsSilentlyAndIgnoresUnknownHandles)
{
    MultiSliderWidget slider;
    slider.SetMaximum(255);
    slider.SetSliderCount(3);
    QSignalSpy changes(&slider, &MultiSliderWidget::SignalSliderChangeEvent);
    slider.SetSliderValue(1, 300);
    EXPECT_EQ(slider.GetSliderValue(1), 255);
    slider.SetSliderValue(0, -4);
    EXPECT_EQ(slider.GetSliderValue(0), 0);
    // There is no handle 7: the write is dropped, and reading it gives 0 instead of the 10 just
    // passed. The last real handle keeps its 255.
    slider.SetSliderValue(7, 10);
    EXPECT_EQ(slider.GetSliderValue(7), 0);
    EXPECT_EQ(slider.GetSliderValue(2), 255);
    EXPECT_EQ(changes.count(), 0);
}

TEST(MultiSliderWidget, AnEmptyRangeLeavesValuesAndPaintsNothing)
{
    MultiSliderWidget slider;
    slider.SetSliderCount(2); // spread over 0..100
    // The range is now 0..0. The stored 100 is not pulled into it, and the handles are no longer
    // drawn, so the image equals that of a slider never given any.
    slider.SetMaximum(0);
    EXPECT_EQ(slider.GetSliderValue(1), 100);
    slider.resize(60, 20);
    MultiSliderWidget empty;
    empty.resize(60, 20);
    EXPECT_EQ(slider.grab().toImage(), empty.grab().toImage());
}

TEST(MultiSliderWidget, OnlyAnImageThatLoadsReplacesTheCircle)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString svgPath = folder.filePath(QStringLiteral("handle.svg"));
    QFile svg(svgPath);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">"
              "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>");
    // Closing flushes the text to disk, which has to happen before the slider loads the file.
    svg.close();

    MultiSliderWidget slider;
    slider.SetMaximum(255);
    slider.SetSliderCount(1);
    slider.resize(100, 20);
    // Reference image: a failed load or an unknown handle must leave the painting exactly like
    // this.
    const QImage circle = slider.grab().toImage();
    slider.SetSliderSvg(0, folder.filePath(QStringLiteral("missing.svg")));
    EXPECT_EQ(slider.grab().toImage(), circle);
    slider.SetSliderSvg(3, svgPath); // no such handle
    EXPECT_EQ(slider.grab().toImage(), circle);

    slider.SetSliderSvg(0, svgPath);
    const QImage image = slider.grab().toImage();
    // The only handle sits at the minimum, at the left end, so this pixel lies on it. The last
    // check makes sure the plain circle was not red there already.
    EXPECT_EQ(image.pixelColor(5, 10), QColor(255, 0, 0));
    EXPECT_NE(circle.pixelColor(5, 10), QColor(255, 0, 0));
}

TEST(MultiSliderWidget, APressMovesTheNearestHandleThereAndDragsIt)
{
    MultiSliderWidget slider;
    slider.SetMaximum(255);
    slider.SetSliderCount(2);
    slider.SetSliderValue(0, 100);
    slider.resize(275, 20); // track 10..265: one value per pixel
    slider.grab();
    QSignalSpy changes(&slider, &MultiSliderWidget::SignalSliderChangeEvent);

    // A position left of the track counts as its start, so the value is 0. The handle at 100 is
    // nearer than the one at 255 and jumps there.
    Press(&slider, QPoint(0, 10)); // left of the track
    // Pixel 60 is 50 past the track start at 10, hence the value 50. The height of the pointer
    // plays no part.
    velmoratest::Move(&slider, QPoint(60, 3));
    velmoratest::Release(&slider, QPoint(60, 3));
    ASSERT_EQ(changes.count(), 3);
    // Each row holds the phase, the handle and the value.
    const std::vector<std::vector<int>> expected{{Pressed, 0, 0}, {Moved, 0, 50}, {Released, 0, 50}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(changes[i][0].value<DragEventType>(), expected[i][0]) << i;
        EXPECT_EQ(changes[i][1].value<size_t>(), static_cast<size_t>(expected[i][1])) << i;
        EXPECT_EQ(changes[i][2].toInt(), expected[i][2]) << i;
    }
    EXPECT_EQ(slider.GetSliderValue(0), 50);
    EXPECT_EQ(slider.GetSliderValue(1), 255);
}

TEST(MultiSliderWidget, ATrackOfNoLengthGivesTheMinimum)
{
    MultiSliderWidget slider;
    slider.SetMaximum(255);
    slider.SetSliderCount(1);
    slider.SetSliderValue(0, 200);
    // Half a circle is kept free at both ends, which leaves a track of 20 - 20 = 0 pixels. No
    // value can be worked out from a position then, so the press yields the minimum although the
    // handle was at 200.
    slider.resize(20, 20); // a circle as wide as the widget
    slider.grab();
    QSignalSpy changes(&slider, &MultiSliderWidget::SignalSliderChangeEvent);
    Press(&slider, QPoint(15, 10));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][2].toInt(), 0);
}
