// The cut between devices: samples of one device that a second device sees
// just in front of its own surface are removed from the first.
#include "recorder/Filters/FilterTasks.h"
#include "recorder/PointConversion.h"
#include "recorder/RecScene.h"
#include "recorder/RecVideo.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <opencv2/core.hpp>

#include <cmath>

namespace {

// Matx stores its elements row by row, so the values are copied in order. Apply multiplies by a
// column vector, which makes values 3, 7 and 11 the translation.
cv::Matx44f RowMajor(const float* values)
{
    cv::Matx44f m;
    for (int i = 0; i < 16; ++i)
        m.val[i] = values[i];
    return m;
}

// The inverse, or the identity for a transform that has none.
cv::Matx44f InverseOrIdentity(const cv::Matx44f& m)
{
    if (cv::determinant(m) == 0.0)
        return cv::Matx44f::eye();
    return m.inv(cv::DECOMP_LU);
}

// Divides by the fourth component to get back to plain coordinates; a result whose fourth
// component is 0 is returned undivided.
cv::Vec4f Apply(const cv::Matx44f& m, const cv::Vec4f& p)
{
    cv::Vec4f q = m * p;
    if (q[3] != 0.0f)
        q = cv::Vec4f(q[0] / q[3], q[1] / q[3], q[2] / q[3], 1.0f);
    return q;
}

} // namespace

bool RecVideo::CutFilter(const RecScene& scene, float maxDistance, int first, int last)
{
    LogHub::Log(QStringLiteral("Cut Filter"), false);
    if (!recfilters::CheckFilterRange(*this, first, last, "Invalid Parameters for Cut Filter"))
        return false;
    // Both orders of each pair are visited, so every device is cut against every other one. Cuts
    // are written into the frames at once, and later pairs work on depth that is already cut.
    const int frames = scene.GetSceneFrameCount();
    for (int j = 0; j < frames; ++j)
        for (int k = 0; k < frames; ++k) {
            if (j == k)
                continue;
            const cv::Matx44f toCommon = RowMajor(scene.GetSceneFrame(k).transform);
            // Points of k go through k's transform into the common space, then through the inverse
            // of j's into j's own space.
            const cv::Matx44f toDeviceJ = InverseOrIdentity(RowMajor(scene.GetSceneFrame(j).transform));
            for (int i = first; i <= last; ++i) {
                recfilters::ReportFilterProgress(i, first, last, "Cut Filter");
                RecFrameSet* setJ = GetFrameSet(j, i);
                RecFrameSet* setK = GetFrameSet(k, i);
                // A frame missing on either side skips only this pair at this index; the filter
                // still returns true.
                if (!setJ || !setK || !setJ->depth.HasData() || !setK->depth.HasData())
                    continue;
                RecPointCloud cloudJ, cloudK;
                if (!DepthFrameToPointCloud(cloudJ, *setJ, 0.0f, 1.0f, true, true)
                    || !DepthFrameToPointCloud(cloudK, *setK, 0.0f, 1.0f, true, true))
                    continue;
                const long long widthK = GetResolutionX(setK->depth.info);
                // The smaller of the grid size and the 16-bit samples present, so a short buffer
                // is not written past its end: 640 x 480 with 600000 bytes gives 300000, not
                // 307200.
                const long long cellsK =
                    std::min<long long>(widthK * GetResolutionY(setK->depth.info),
                                        static_cast<long long>(setK->depth.bytes.size() / 2));
                for (const RecPoint& p : cloudK.points) {
                    const cv::Vec4f inJ =
                        Apply(toDeviceJ, Apply(toCommon, cv::Vec4f(p.x, p.y, p.z, 1.0f)));
                    const RecPixel pixel =
                        PointToPixel(inJ[0], inJ[1], inJ[2], cloudJ.hfov, cloudJ.vfov, cloudJ.width, cloudJ.height);
                    const RecPoint* q = cloudJ.GridPointAt(pixel.column, pixel.row);
                    // With maxDistance 0.05 and j's surface at 2.00, a point at 1.97 is cut, while
                    // 1.90 is too far in front and 2.01 lies behind. The negated comparisons also
                    // skip a point whose depth is NaN.
                    if (!q || !(q->depth > pixel.depth) || !(std::fabs(q->depth - pixel.depth) < maxDistance))
                        continue;
                    const long long atP = p.row * widthK + p.column;
                    const long long atQ = q->row * widthK + q->column;
                    if (atP < 0 || atP >= cellsK || atQ < 0 || atQ >= cellsK)
                        continue;
                    // Both bytes of the sample are cleared, since a depth of 0 means invalid.
                    // cloudK keeps its points, so the loop is not disturbed.
                    setK->depth.bytes[static_cast<std::size_t>(atP) * 2] = 0;
                    setK->depth.bytes[static_cast<std::size_t>(atP) * 2 + 1] = 0;
                }
            }
        }
    return true;
}
