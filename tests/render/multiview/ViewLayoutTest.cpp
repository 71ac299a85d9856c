#include "render/multiview/ViewLayout.h"

#include <gtest/gtest.h>

using namespace VexaRender;

namespace {

ViewRect Layout(ViewLayoutInput in)
{
    ViewRect rect;
    EXPECT_TRUE(LayoutViewRect(in, rect));
    return rect;
}

ViewLayoutInput Grid(int w, int h, int views, int columns, int index)
{
    ViewLayoutInput in;
    in.targetWidth = w;
    in.targetHeight = h;
    in.viewCount = views;
    in.columns = columns;
    in.index = index;
    return in;
}

TEST(ViewLayout, GridCells)
{
    // 2 columns, 3 views: two rows, the third view alone bottom left.
    const ViewRect v0 = Layout(Grid(400, 300, 3, 2, 0));
    const ViewRect v2 = Layout(Grid(400, 300, 3, 2, 2));
    EXPECT_EQ(v0.x, 0);
    EXPECT_EQ(v0.top, 0);
    EXPECT_EQ(v0.bottomY, 150);
    EXPECT_EQ(v0.width, 200);
    EXPECT_EQ(v2.x, 0);
    EXPECT_EQ(v2.top, 150);
    EXPECT_EQ(v2.bottomY, 0);
    EXPECT_EQ(v2.width, 200) << "one column's width";
    EXPECT_EQ(Layout(Grid(400, 300, 3, 2, 1)).x, 200);

    // 4 columns, 2 views: one row of halves.
    EXPECT_EQ(Layout(Grid(400, 300, 2, 4, 1)).width, 200);
    EXPECT_EQ(Layout(Grid(400, 300, 2, 4, 1)).height, 300);

    // 1001 px in 3 columns: 333, 333, 335; the last starts at 666 + left margin.
    ViewLayoutInput last = Grid(1001, 100, 3, 3, 2);
    last.marginLeft = 5;
    const int widths[] = {333, 333, 335};
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(Layout(Grid(1001, 100, 3, 3, index)).width, widths[index]) << index;
    EXPECT_EQ(Layout(last).x, 671);

    ViewRect none;
    EXPECT_FALSE(LayoutViewRect(Grid(400, 300, 2, 2, 2), none));
    EXPECT_FALSE(LayoutViewRect(Grid(400, 300, 0, 2, 0), none));
}

TEST(ViewLayout, ColumnsBelowOneCountAsOne)
{
    for (int columns : {0, -3}) {
        const ViewRect v1 = Layout(Grid(400, 300, 2, columns, 1));
        EXPECT_EQ(v1.width, 400) << columns;
        EXPECT_EQ(v1.top, 150) << columns;
    }
}

TEST(ViewLayout, AspectRatioCaptionAndMargins)
{
    struct Case
    {
        const char* name;
        int aspectW, aspectH, caption, margin;
        int x, top, width, height;
    };
    const Case cases[] = {
        {"wide content at the top", 640, 480, 0, 0, 0, 0, 400, 300},
        {"tall content centred", 480, 640, 0, 0, 50, 0, 300, 400},
        {"no ratio fills the cell", 0, 0, 0, 0, 0, 0, 400, 400},
        {"half a ratio fills the cell", 4, 0, 0, 0, 0, 0, 400, 400},
        {"caption of 20 px takes 22", 0, 0, 22, 0, 0, 22, 400, 378},
        {"wide content under its caption", 640, 480, 22, 0, 0, 22, 400, 300},
        {"margins past the cell give 1", 0, 0, 0, 500, 500, 500, 1, 1},
    };
    for (const Case& c : cases) {
        ViewLayoutInput in = Grid(400, 400, 1, 1, 0);
        in.aspectWidth = c.aspectW;
        in.aspectHeight = c.aspectH;
        in.captionHeight = c.caption;
        in.marginTop = in.marginLeft = in.marginBottom = in.marginRight = c.margin;
        const ViewRect r = Layout(in);
        EXPECT_EQ(r.x, c.x) << c.name;
        EXPECT_EQ(r.width, c.width) << c.name;
        EXPECT_EQ(r.height, c.height) << c.name;
        if (c.margin == 0) {
            EXPECT_EQ(r.top, c.top) << c.name;
        }
        EXPECT_EQ(r.top, 400 - r.bottomY - r.height) << c.name;
    }
}

} // namespace
