/*
 * Divides a turntable progress bar into equal sectors and maps percents onto them. The constructor
 * fixes the sizes, from which the other methods derive rectangles, borders and sector indexes.
 */
#include "screens/fusion/guidance/ProgressBarLayout.h"

namespace fusionguidance {

int SectorCount(float grabTextureByAngle)
{
    // Written as a negation so that NaN also gives 0. An angle of 50 gives 7.2, rounded to 7.
    if (!(grabTextureByAngle > 0))
        return 0;
    return int(360.0f / grabTextureByAngle + 0.5f);
}

ProgressBarLayout::ProgressBarLayout(int viewWidth, int viewHeight, int sectorCount)
    : sectors(sectorCount)
    , c(int(float(viewHeight) / 15.0f))
    , d(float(16 * viewWidth) / 20.0f)
    , e(int(d))
    , view{viewWidth / 10, 9 * viewHeight / 10, int(d + 3), int(float(viewHeight) / 15.0f + 3)}
{
}

IntRect ProgressBarLayout::SectorRect(int sector) const
{
    if (sectors <= 0)
        return {};
    const float width = d / float(sectors);
    return {int(width * float(sector) + 0.5f), 0, int(width), c};
}

std::vector<int> ProgressBarLayout::BorderXs() const
{
    std::vector<int> xs;
    for (int i = 1; i < sectors; ++i)
        xs.push_back(int(d / float(sectors) * float(i) + 0.5f));
    return xs;
}

int ProgressBarLayout::SectorOfPercent(int percent) const
{
    // With 10 sectors, 10 percent scales to 100 and stays in sector 0, while 11 scales to 110 and
    // falls in sector 1.
    for (int i = 0; i < sectors; ++i) {
        // Compared in integers scaled by the sector count so that a border
        // value lands in the lower sector without rounding slips.
        if (i * 100 < percent * sectors && percent * sectors <= (i + 1) * 100)
            return i;
    }
    return -1;
}

} // namespace fusionguidance
