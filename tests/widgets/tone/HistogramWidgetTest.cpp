/*
 * Renders a HistogramWidget off screen and reads single pixels to tell which channel's bars were
 * drawn. The helpers supply data with one filled bin per channel and a style whose black appears
 * in the bars alone.
 */
#include "widgets/tone/HistogramWidget.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace vexawidgets;

namespace {

// The filled bins differ between channels, so the column that turns black names the channel. At a
// width of 256, bin 128 shows at column 128.
vfilter::Histograms OneBarPerChannel()
{
    vfilter::Histograms::Counts rgb{}, red{}, green{}, blue{};
    rgb[10] = 100;
    red[60] = 100;
    green[128] = 100;
    blue[200] = 100;
    return vfilter::Histograms(rgb, red, green, blue);
}

HistogramWidgetStyle BlackBars()
{
    HistogramWidgetStyle style;
    style.histogramColor = Qt::black;
    style.grid.color = QColor(200, 200, 200);
    style.grid.rows = 1;
    style.grid.columns = 1;
    style.border.color = QColor(200, 200, 200);
    return style;
}

} // namespace

TEST(HistogramWidget, ShowsTheChosenChannelAcrossNewData)
{
    HistogramWidget view;
    view.SetStyle(BlackBars());
    view.resize(256, 100);
    view.SetChannel(2);
    view.SetHistograms(OneBarPerChannel());
    QImage image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(128, 50), QColor(Qt::black));
    EXPECT_NE(image.pixelColor(10, 50), QColor(Qt::black));

    vfilter::Histograms::Counts rgb{}, red{}, green{}, blue{};
    // The only filled bin reaches mid-height with a count of 5 just as it did with 100, because
    // height is relative to the data.
    green[30] = 5;
    view.SetHistograms(vfilter::Histograms(rgb, red, green, blue));
    EXPECT_EQ(view.Channel(), 2);
    image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(30, 50), QColor(Qt::black));
    EXPECT_NE(image.pixelColor(128, 50), QColor(Qt::black));

    view.SetChannel(7); // any other number: all channels
    image = view.grab().toImage();
    EXPECT_NE(image.pixelColor(30, 50), QColor(Qt::black));
}

TEST(HistogramWidget, ZeroHistogramsPaintOnlyGridAndFrame)
{
    HistogramWidget bars;
    bars.SetStyle(BlackBars());
    bars.resize(64, 40);
    // The two widgets differ only in bar colour, so equal images mean no bar was painted.
    HistogramWidgetStyle noBars = BlackBars();
    noBars.histogramColor = Qt::red;
    HistogramWidget reference;
    reference.SetStyle(noBars);
    reference.resize(64, 40);
    // No data at all: the bar colour never shows.
    EXPECT_EQ(bars.grab().toImage(), reference.grab().toImage());
}
