#pragma once

#include <vector>

namespace fusionguidance {

struct IntRect
{
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const IntRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

// Number of sectors of a turn for the preset's shot angle in degrees; 0 when
// the angle gives none.
int SectorCount(float grabTextureByAngle);

// The turntable progress bar drawn into a view of W x H pixels: the bar is
// c high and d long (e = d truncated), its view sits a tenth in from the
// left and a tenth up from the bottom, 3 pixels larger than the bar.
struct ProgressBarLayout
{
    int sectors = 0;
    int c = 0;
    float d = 0;
    int e = 0;
    IntRect view;

    ProgressBarLayout(int viewWidth, int viewHeight, int sectorCount);
    // Filled part for a percent of the bar: its width in scene units.
    float FilledWidth(int percent) const { return percent * d / 100.0f; }
    // Rectangle of one sector in scene units.
    IntRect SectorRect(int sector) const;
    // x of the borders between sectors, left to right.
    std::vector<int> BorderXs() const;
    // Sector a percent falls in, the lower one on a border; -1 for 0 and
    // for no sectors.
    int SectorOfPercent(int percent) const;
};

} // namespace fusionguidance
