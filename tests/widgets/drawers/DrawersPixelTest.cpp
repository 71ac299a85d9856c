#include "widgets/drawers/CurveDrawer.h"
#include "widgets/drawers/ShapeDrawers.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

using namespace vexawidgets;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kInk = qRgb(0, 0, 0);

QImage Blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kWhite);
    return image;
}

void Paint(QImage& image, AbstractDrawer& drawer, const QRect& area)
{
    QPainter painter(&image);
    drawer.Draw(painter, area);
}

void Paint(QImage& image, AbstractDrawer& drawer)
{
    Paint(image, drawer, image.rect());
}

// Fills the area with its colour and counts its calls.
class FillDrawer : public AbstractDrawer
{
public:
    FillDrawer(QColor color, QObject* parent)
        : AbstractDrawer(parent), m_color(color)
    {
    }
    void Draw(QPainter& painter, const QRect& area) override
    {
        ++calls;
        painter.fillRect(area, m_color);
    }
    int calls = 0;

private:
    QColor m_color;
};

} // namespace

TEST(CompositeDrawer, PaintsEnabledDrawerChildrenInOrderAndSkipsTheRest)
{
    CompositeDrawer root;
    auto* first = new FillDrawer(Qt::red, &root);
    new QObject(&root); // not a drawer
    auto* disabled = new FillDrawer(Qt::blue, &root);
    disabled->SetEnabled(false);
    auto* outsider = new FillDrawer(Qt::green, nullptr);
    root.Add(outsider); // added last: paints over the red
    root.Add(nullptr);

    QImage image = Blank(4, 4);
    Paint(image, root);
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(disabled->calls, 0);
    EXPECT_EQ(outsider->calls, 1);
    EXPECT_EQ(outsider->parent(), &root);
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 255, 0));
}

TEST(GridDrawer, DrawsOneLineFewerThanRowsAndColumns)
{
    GridDrawer grid;
    grid.SetStyle(GridStyle{Qt::black, 1, 1, 4});
    QImage image = Blank(40, 10);
    Paint(image, grid);
    for (int x = 0; x < 40; ++x) {
        const bool line = x == 10 || x == 20 || x == 30;
        EXPECT_EQ(image.pixel(x, 5) == kInk, line) << "column " << x;
    }
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(image.pixel(5, y), kWhite) << "no horizontal line, row " << y;

    GridDrawer single;
    single.SetStyle(GridStyle{Qt::black, 1, 1, 1});
    QImage untouched = Blank(40, 10);
    Paint(untouched, single);
    EXPECT_EQ(untouched, Blank(40, 10));
}

TEST(HistogramDrawer, AnEmptyRangePaintsNothing)
{
    HistogramDrawer histogram;
    histogram.SetColor(Qt::black);
    histogram.SetBins({100, 200, 300});
    histogram.SetRange(0, 0);
    QImage image = Blank(30, 20);
    Paint(image, histogram);
    EXPECT_EQ(image, Blank(30, 20));
}

TEST(HistogramDrawer, BinsNotAboveTheMinimumAreLeftOut)
{
    HistogramDrawer histogram;
    histogram.SetColor(Qt::black);
    histogram.SetBins({5, 6});
    histogram.SetRange(5, 1000);
    // Tall enough that a count of 6 in 1000 is a few rows high.
    QImage image = Blank(4, 1000);
    Paint(image, histogram);
    EXPECT_EQ(image.pixel(0, 997), kWhite);
    EXPECT_EQ(image.pixel(2, 997), kInk);
    EXPECT_EQ(image.pixel(2, 980), kWhite);
}

TEST(HistogramDrawer, BinsAtOrOverTheMaximumReachTheTopRow)
{
    HistogramDrawer histogram;
    histogram.SetColor(Qt::black);
    histogram.SetBins({10, 20, 5});
    histogram.SetRange(0, 10);
    QImage image = Blank(30, 20);
    Paint(image, histogram);
    EXPECT_EQ(image.pixel(5, 0), kInk);
    EXPECT_EQ(image.pixel(15, 0), kInk);
    // Half the maximum: the bar's top is near the middle.
    EXPECT_EQ(image.pixel(25, 5), kWhite);
    EXPECT_EQ(image.pixel(25, 15), kInk);
}

// The frame covers the area's outermost pixels; a wider pen grows inwards
// (its rectangle is inset by half the width) and never outside the area.
TEST(BorderDrawer, StaysInsideTheArea)
{
    struct Case
    {
        int width;
        std::vector<int> inked; // along one side, in image columns
    };
    // The area is (1, 1)-(10, 10) inside a 12 x 12 image.
    for (const Case& c : {Case{1, {1, 10}}, Case{2, {1, 2, 9, 10}}, Case{3, {1, 2, 3, 8, 9, 10}}}) {
        BorderDrawer border;
        border.SetStyle(BorderStyle{Qt::black, c.width});
        QImage image = Blank(12, 12);
        Paint(image, border, QRect(1, 1, 10, 10));
        for (int x = 0; x < 12; ++x) {
            const bool inked = std::find(c.inked.begin(), c.inked.end(), x) != c.inked.end();
            EXPECT_EQ(image.pixel(x, 6) == kInk, inked) << "width " << c.width << ", column " << x;
            EXPECT_EQ(image.pixel(6, x) == kInk, inked) << "width " << c.width << ", row " << x;
        }
    }
}

TEST(CurveDrawer, AnAreaOnePixelWideGetsOnlyThePoints)
{
    CurveDrawer curve;
    curve.SetStyle(CurveStyle{Qt::black, Qt::black, 1.0, 1.0});
    QImage image = Blank(20, 41);
    Paint(image, curve, QRect(0, 0, 1, 41));
    const std::vector<QPointF> pixels = curve.PixelPoints();
    ASSERT_EQ(pixels.size(), 4u);
    EXPECT_EQ(pixels[1], QPointF(0, 30));
    EXPECT_EQ(pixels[2], QPointF(0, 10));
    // The identity would cross row 20; only the points (rows 0, 10, 30, 40)
    // are painted.
    EXPECT_EQ(image.pixel(0, 20), kWhite);
    EXPECT_NE(image.pixel(0, 10), kWhite);
    EXPECT_NE(image.pixel(0, 30), kWhite);
}

TEST(CurveDrawer, DrawsTheCurveAcrossTheAreaUnderItsPoints)
{
    CurveDrawer curve;
    curve.SetStyle(CurveStyle{Qt::black, Qt::white, 1.0, 2.0});
    curve.SetPoints({{0.0f, 1.0f}, {1.0f, 0.0f}});
    QImage image = Blank(41, 41);
    Paint(image, curve);
    EXPECT_NE(image.pixel(20, 20), kWhite); // on the falling diagonal
    EXPECT_EQ(image.pixel(20, 35), kWhite);
    const std::vector<QPointF> pixels = curve.PixelPoints();
    ASSERT_EQ(pixels.size(), 2u);
    EXPECT_EQ(pixels[0], QPointF(0, 0));
    EXPECT_EQ(pixels[1], QPointF(40, 40));
}
