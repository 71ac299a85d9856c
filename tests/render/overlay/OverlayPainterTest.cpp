/*
 * Paints overlays into an in-memory image filled with black and judges what was drawn by pixel
 * colour. A test gives the overlay a view as its target, sets the content, paints, then scans a
 * row, a column or the whole image. Expected positions are worked out from the view's rectangle,
 * or from font metrics where text is involved. The overlay does not keep its target alive, so a
 * test has to hold the view for as long as it paints.
 */
#include "render/overlay/OverlayPainter.h"

#include "render/multiview/View.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

using namespace VexaRender;

namespace {

const QColor kBlack(0, 0, 0);

std::shared_ptr<View> ViewAt(int x, int top, int width, int height)
{
    auto view = std::make_shared<View>(nullptr);
    ViewRect rect;
    rect.x = x;
    rect.top = top;
    rect.width = width;
    rect.height = height;
    view->SetRect(rect);
    return view;
}

QImage Paint(OverlayPainter& overlay, int width = 640, int height = 480)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBlack);
    QPainter painter(&image);
    overlay.Paint(painter);
    painter.end();
    return image;
}

// The columns (or rows) that hold a pixel of the colour on the given row
// (or column).
std::vector<int> ColumnsOf(const QImage& image, int y, const QColor& colour)
{
    // Equality is exact, so a blended or smoothed pixel does not count; this suits solid lines,
    // not text.
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == colour)
            columns.push_back(x);
    return columns;
}

std::vector<int> RowsOf(const QImage& image, int x, const QColor& colour)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) == colour)
            rows.push_back(y);
    return rows;
}

// Left-most and right-most columns with any pixel other than black.
std::pair<int, int> InkColumns(const QImage& image)
{
    // A black image leaves these start values in place and gives {width, -1}, which is why tests
    // read second == -1 as nothing drawn.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != kBlack) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

OverlayLabel Label(const QString& text, const QColor& colour = Qt::white)
{
    // The size is in pixels so that it does not depend on the screen's resolution; tests measure
    // with this same font to predict where text lands.
    QFont font;
    font.setPixelSize(16);
    return OverlayLabel{text, font, colour};
}

// Everything the overlay can show, at once.
void FillEverything(OverlayPainter& overlay)
{
    overlay.AddRect(OverlayRect{0.1f, 0.1f, 0.5f, 0.5f, 2, Qt::red, true});
    overlay.AddLabel(Label("label"));
    overlay.SetText(Label("message"), true);
    overlay.SetCornerText(Label("note"));
    overlay.SetGrid(3, 3, 1, Qt::green, true);
    overlay.ShowGrid();
}

TEST(OverlayPainter, WithoutAViewNothingIsDrawn)
{
    OverlayPainter overlay(nullptr);
    FillEverything(overlay);
    EXPECT_EQ(InkColumns(Paint(overlay)).second, -1);

    auto view = ViewAt(0, 0, 640, 480);
    overlay.SetTarget(view);
    // Shows that the content is drawable, so the black pictures before and after come from the
    // missing view and not from an empty overlay.
    EXPECT_NE(InkColumns(Paint(overlay)).second, -1);
    view.reset(); // the mode's view went away
    EXPECT_EQ(InkColumns(Paint(overlay)).second, -1);
}

TEST(OverlayPainter, RectanglesAreFractionsOfTheViewport)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<View> view;
        QRect expected;
    };
    const Case cases[] = {
        {"640 x 480 at the origin", ViewAt(0, 0, 640, 480), QRect(160, 120, 320, 240)},
        {"a view further in", ViewAt(100, 40, 200, 100), QRect(150, 65, 100, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayPainter overlay(nullptr);
        overlay.SetTarget(c.view);
        overlay.AddRect(OverlayRect{0.25f, 0.25f, 0.5f, 0.5f, 1, Qt::red, true});
        const QImage image = Paint(overlay);
        const int middleY = c.expected.top() + c.expected.height() / 2;
        // The far edge is drawn at left + width, one past QRect::right(). For the second view the
        // left edge is 100 + 0.25 * 200 = 150 and the right one 150 + 100 = 250; row 65 + 25 = 90
        // crosses the two upright edges and nothing else.
        EXPECT_EQ(ColumnsOf(image, middleY, Qt::red),
                  (std::vector<int>{c.expected.left(), c.expected.left() + c.expected.width()}));
        const int middleX = c.expected.left() + c.expected.width() / 2;
        EXPECT_EQ(RowsOf(image, middleX, Qt::red),
                  (std::vector<int>{c.expected.top(), c.expected.top() + c.expected.height()}));
    }
}

TEST(OverlayPainter, RectangleSettersIgnoreIndicesOutsideTheList)
{
    OverlayPainter overlay(nullptr);
    const auto view = ViewAt(0, 0, 640, 480);
    overlay.SetTarget(view);
    overlay.AddRect(OverlayRect{0.25f, 0.25f, 0.5f, 0.5f, 1, Qt::red, true});
    // The list holds one rectangle, so 1 is the first index past its end and -1 lies before its
    // start. Had a setter acted on it, the red edges at 160 and 480 would have moved, turned blue
    // or vanished.
    for (int index : {1, -1}) {
        overlay.SetRectColor(index, Qt::blue);
        overlay.SetRect(index, 0, 0, 1, 1, 5);
        overlay.SetRectVisible(index, false);
    }
    const QImage image = Paint(overlay);
    EXPECT_EQ(ColumnsOf(image, 240, Qt::red), (std::vector<int>{160, 480}));
    EXPECT_TRUE(ColumnsOf(image, 240, Qt::blue).empty());

    overlay.SetRect(0, 0.5f, 0.5f, 0.25f, 0.25f, 1);
    overlay.SetRectColor(0, Qt::blue);
    EXPECT_EQ(ColumnsOf(Paint(overlay), 300, Qt::blue), (std::vector<int>{320, 480}));
    overlay.SetRectVisible(0, false);
    EXPECT_EQ(InkColumns(Paint(overlay)).second, -1);
}

TEST(OverlayPainter, GridDividesTheViewportIntoEqualCells)
{
    OverlayPainter overlay(nullptr);
    const auto view = ViewAt(0, 0, 100, 80);
    overlay.SetTarget(view);
    // The counts are of inner lines, not cells: two upright lines cut 100 pixels at 33.3 and 66.7,
    // which land on 33 and 66, and one level line halves 80 at 40. Row 10 and column 10 keep clear
    // of the lines that run along them.
    overlay.SetGrid(2, 1, 1, Qt::green, false);
    overlay.ShowGrid();
    QImage image = Paint(overlay, 120, 100);
    EXPECT_EQ(ColumnsOf(image, 10, Qt::green), (std::vector<int>{33, 66}));
    EXPECT_EQ(RowsOf(image, 10, Qt::green), (std::vector<int>{40}));

    // With no inner lines the last argument still draws the outline. Its far sides fall on 100 and
    // 80, just past the view's last pixels, so the image has to be larger than the view to show
    // them.
    overlay.SetGrid(0, 0, 1, Qt::green, true);
    image = Paint(overlay, 120, 100);
    EXPECT_EQ(ColumnsOf(image, 10, Qt::green), (std::vector<int>{0, 100})) << "the border only";
    EXPECT_EQ(RowsOf(image, 10, Qt::green), (std::vector<int>{0, 80}));
}

TEST(OverlayPainter, ClearKeepsTheGridAndTheMessageForLater)
{
    OverlayPainter overlay(nullptr);
    const auto view = ViewAt(0, 0, 100, 80);
    overlay.SetTarget(view);
    overlay.SetGrid(2, 0, 1, Qt::green, false);
    overlay.ShowGrid();
    overlay.SetText(Label("kept"), false);
    overlay.AddRect(OverlayRect{0, 0, 1, 1, 1, Qt::red, true});
    overlay.AddLabel(Label("gone"));
    // Clear empties both lists but hides the grid and the message without dropping their data, so
    // ShowGrid below brings back the lines at 33 and 66 with no new SetGrid.
    overlay.Clear();
    EXPECT_TRUE(overlay.Rects().empty());
    EXPECT_TRUE(overlay.Labels().empty());
    EXPECT_FALSE(overlay.IsTextShown() || overlay.IsCornerTextShown() || overlay.IsGridShown());
    EXPECT_EQ(InkColumns(Paint(overlay, 120, 100)).second, -1);
    EXPECT_EQ(overlay.GetText(), "kept");
    overlay.ShowGrid();
    EXPECT_EQ(ColumnsOf(Paint(overlay, 120, 100), 10, Qt::green), (std::vector<int>{33, 66}));
}

TEST(OverlayPainter, OneCharacterCornerNoteStandsInABoxOfEightAverageCharacters)
{
    OverlayPainter overlay(nullptr);
    const auto view = ViewAt(0, 0, 400, 300);
    overlay.SetTarget(view);
    const OverlayLabel note = Label("W");
    overlay.SetCornerText(note);
    const QImage image = Paint(overlay, 400, 300);
    const QFontMetrics metrics(note.font);
    // With an average width of 9, say, the box starts at 400 - 72 - 1 = 327. The ink must lie
    // within one letter's width of that, whereas right-aligned text would sit against 400.
    const int boxLeft = 400 - 8 * metrics.averageCharWidth() - 1;
    const auto ink = InkColumns(image);
    ASSERT_NE(ink.second, -1);
    EXPECT_GE(ink.first, boxLeft);
    EXPECT_LT(ink.second, boxLeft + metrics.horizontalAdvance("W") + 2) << "left-aligned in the wide box";
    overlay.HideCornerText();
    EXPECT_EQ(InkColumns(Paint(overlay, 400, 300)).second, -1);
}

TEST(OverlayPainter, MessageIsCentredOverItsBackingBox)
{
    OverlayPainter overlay(nullptr);
    const auto view = ViewAt(40, 20, 400, 300);
    overlay.SetTarget(view);
    overlay.SetText(Label("Hold still", Qt::white), true);
    const QImage image = Paint(overlay, 500, 400);
    // The box is blended over black: found by its non-black pixels.
    const auto ink = InkColumns(image);
    ASSERT_NE(ink.second, -1);
    EXPECT_NEAR((ink.first + ink.second) / 2.0, 40 + 200, 3) << "centred in the viewport";
    // One pixel inside the box's left edge and just over one font height below the view's top at
    // 20. White text has equal red and blue, so more blue than red means the box.
    const QColor backing = image.pixelColor(ink.first + 1, 20 + QFontMetrics(Label("").font).height() + 1);
    EXPECT_GT(backing.blue(), backing.red()) << "the blue backing box";

    overlay.HideText();
    EXPECT_EQ(InkColumns(Paint(overlay, 500, 400)).second, -1);
    overlay.SetText(Label("Hold still", Qt::white), false);
    const auto bare = InkColumns(Paint(overlay, 500, 400));
    EXPECT_GT(bare.first, ink.first) << "without the box only the text is drawn";
}

TEST(OverlayPainter, LabelsStackDownTheTopRightCorner)
{
    OverlayPainter overlay(nullptr);
    const auto view = ViewAt(0, 0, 400, 300);
    overlay.SetTarget(view);
    overlay.AddLabel(Label("first", Qt::red));
    overlay.AddLabel(Label("a longer second", Qt::green));
    const QImage image = Paint(overlay, 400, 300);
    const QFontMetrics metrics(Label("").font);
    const int widest = metrics.boundingRect("a longer second").width();
    const int left = 400 - metrics.averageCharWidth() - widest - 1;
    const auto ink = InkColumns(image);
    EXPECT_GE(ink.first, left);
    EXPECT_LE(ink.second, 400 - metrics.averageCharWidth());
    // First label in its row, the second one font height below.
    int redRows = 0, greenTop = image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < 400; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Smoothed glyph edges fade towards black, so a pixel counts when its own channel is
            // above half and the other is below a quarter. With a font 19 high, red must stay
            // within rows 19 to 39 and green must not start above 38.
            if (c.red() > 128 && c.green() < 64) {
                ++redRows;
                EXPECT_GE(y, metrics.height());
                EXPECT_LT(y, 2 * metrics.height() + 2);
            }
            if (c.green() > 128 && c.red() < 64)
                greenTop = std::min(greenTop, y);
        }
    EXPECT_GT(redRows, 0);
    EXPECT_GE(greenTop, 2 * metrics.height());
}

} // namespace
