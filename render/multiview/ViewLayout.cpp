/*
 * Works out where one view's content lies in the target. It picks the grid cell, takes off margins
 * and caption row, fits the aspect ratio and writes the y both bottom-origin and top-origin.
 */
#include "render/multiview/ViewLayout.h"

#include <algorithm>

namespace VexaRender {

bool LayoutViewRect(const ViewLayoutInput& in, ViewRect& out)
{
    const int n = in.viewCount;
    if (n <= 0 || in.index < 0 || in.index >= n)
        return false;
    // A column setting below 1 would divide by zero.
    const int columns = std::max(1, in.columns);
    // With 5 views and 3 columns the grid is 3 by 2, and index 4 falls in row 1, column 1.
    int cols = n;
    int rows = 1;
    if (n > columns) {
        cols = columns;
        rows = (n - 1) / columns + 1;
    }
    const int W = in.targetWidth;
    const int H = in.targetHeight;
    const int cellW = W / cols;
    const int cellH = H / rows;
    const int row = in.index / cols;
    const int col = in.index % cols;
    const int y0 = cellH * (rows - row - 1);
    // The last column takes the division remainder: a width of 100 over 3 columns gives 33, 33 and
    // 34.
    const int cellWidth = col == cols - 1 ? W - cellW * (cols - 1) : cellW;
    const int cellHeight = row == rows - 1 ? H - cellH * (rows - 1) : cellH;

    const int aw = std::max(1, cellWidth - in.marginRight - in.marginLeft);
    const int ah = std::max(1, cellHeight - in.marginTop - in.marginBottom - in.captionHeight);
    int x = cellW * col + in.marginLeft;
    int gy = y0 + in.marginBottom;
    int width = aw;
    int height = ah;
    const int cw = in.aspectWidth;
    const int ch = in.aspectHeight;
    if (cw >= 1 && ch >= 1) {
        // A 16:9 view in a 400 by 300 area becomes 400 by 225, and gy rises by 75.
        if (float(cw) / float(ch) >= float(aw) / float(ah)) {
            width = aw;
            height = aw * ch / cw;
            gy += ah - height;
        } else {
            height = ah;
            width = ah * cw / ch;
            x += (aw - width) / 2;
        }
    }
    out.x = x;
    out.bottomY = gy;
    out.width = width;
    out.height = height;
    out.top = H - gy - height;
    return true;
}

} // namespace VexaRender
