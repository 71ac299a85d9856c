#include "render/views/ImageView.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Paints the view's image into a white canvas of the given size.
QImage PaintInto(ImageView& view, const QRect& viewport, QSize canvasSize = QSize(400, 400))
{
    QImage canvas(canvasSize, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    view.Paint(viewport, &painter);
    painter.end();
    return canvas;
}

// Four flat quadrants: red, green / blue, yellow.
QImage Quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    const QColor colours[4] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, colours[(y >= height / 2) * 2 + (x >= width / 2)]);
    return image;
}

} // namespace

TEST(ImageView, AWideImageFitsTheWidthThenLosesTheMargin)
{
    ImageView view(nullptr);
    view.SetImage(Quadrants(1000, 500));
    PaintInto(view, QRect(0, 0, 400, 400));
    // 400 x 200 centred at y 100, then 20 px off each side and 10 px off
    // the top and bottom.
    EXPECT_EQ(view.GetTargetRect(), QRect(20, 110, 360, 180));
    EXPECT_EQ(view.GetViewportRect(), QRect(0, 0, 400, 400));
}

TEST(ImageView, ASmallerImageKeepsItsSizeCentred)
{
    ImageView view(nullptr);
    view.SetImage(Quadrants(100, 200));
    PaintInto(view, QRect(50, 0, 300, 400));
    // 100 x 200 centred in the viewport, then 10 px off the sides (taller
    // than wide: 20 px top and bottom).
    EXPECT_EQ(view.GetTargetRect(), QRect(160, 120, 80, 160));
}

TEST(ImageView, PixelColorAtFollowsWhatWasDrawn)
{
    ImageView view(nullptr);
    view.SetImage(Quadrants(200, 100));
    const QRect viewport(40, 30, 300, 300);
    const QImage canvas = PaintInto(view, viewport);
    const QRect target = view.GetTargetRect();
    // Quadrant centres, in viewport coordinates, against the painted canvas.
    for (QPoint fraction : {QPoint(1, 1), QPoint(3, 1), QPoint(1, 3), QPoint(3, 3)}) {
        const QPoint onCanvas(target.x() + target.width() * fraction.x() / 4,
                              target.y() + target.height() * fraction.y() / 4);
        const QPoint inViewport = onCanvas - viewport.topLeft();
        EXPECT_EQ(view.PixelColorAt(inViewport.x(), inViewport.y()), canvas.pixelColor(onCanvas));
    }
    EXPECT_EQ(view.PixelColorAt(0, 0), QColor(Qt::white)) << "in the margin";
    EXPECT_EQ(view.PixelColorAt(target.right() - viewport.x() + 1, 150), QColor(Qt::white));
    EXPECT_EQ(view.PixelColorAt(-5, -5), QColor(Qt::white));
    // The border outlines the viewport.
    EXPECT_EQ(canvas.pixelColor(viewport.topLeft()), QColor(Qt::black));
}

TEST(ImageView, ASourceRectangleMapsPointsIntoThatPart)
{
    ImageView view(nullptr);
    view.SetImage(Quadrants(200, 200));
    view.SetSourceRect(QRect(100, 100, 100, 100)); // the yellow quadrant only
    PaintInto(view, QRect(0, 0, 400, 400));
    EXPECT_EQ(view.GetTargetRect().size(), QSize(60, 60));
    const QPoint centre = view.GetTargetRect().center();
    EXPECT_EQ(view.PixelColorAt(centre.x(), centre.y()), QColor(Qt::yellow));
}

TEST(ImageView, NothingToDrawLeavesTheRectanglesAlone)
{
    ImageView view(nullptr);
    PaintInto(view, QRect(0, 0, 100, 100));
    EXPECT_TRUE(view.GetTargetRect().isNull());
    EXPECT_EQ(view.PixelColorAt(10, 10), QColor(Qt::white));
}
