// DepthCalibration::Calibrate: the depth-video correction fitted to a
// recording of two depth sensors looking at the same scene.
#include "Sources/Calibration/DepthCurve/DepthCalibration.h"

#include "recorder/PointConversion.h"
#include "recorder/RecPointCloud.h"
#include "recorder/RecVideo.h"

#include "Sources/Calibration/Math/CalibrationMath.h"
#include "Sources/Device/RecFrameInfo.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"

#include <QString>

#include <algorithm>

namespace {

// Number of points requested from the spline; both curve fits work on this one set.
constexpr int kSplineSamples = 500;
constexpr int kCentreRadius = 10;

// Only the first frame set decides. The count is tested first, so a timeline accepted here has a
// frame set 0 that Calibrate can read.
bool HasDepth(const RecTimeline& timeline)
{
    return timeline.FrameSetCount() > 0 && timeline.GetFrameSet(0)->depth.HasData();
}

// The median normalised depth around the centre, 0 when the conversion
// fails or finds nothing there.
float CentreDepth(const RecFrameSet& set, int column, int row, bool& converted)
{
    // converted separates a failed conversion from a successful one that found no depth at the
    // centre, as both return 0.
    RecPointCloud cloud;
    converted = DepthFrameToPointCloud(cloud, set, 0.0f, 1.0f, true, true);
    return converted ? cloud.MedianDepthAround(column, row, kCentreRadius) : 0.0f;
}

} // namespace

// Each step pairs the median centre depths of the two sensors and hands them to AddPair. The
// resulting spline is sampled evenly for both fits, and the better curve becomes the correction.
// m_type, m_a0 and m_a1 are assigned here only after both fits have succeeded.
bool DepthCalibration::Calibrate(const RecVideo* video, bool medianOnly)
{
    if (!video)
        return false;
    int master = -1;
    int calibrated = -1;
    for (int i = 0; i < video->GetTimelineCount() && calibrated < 0; ++i) {
        // The first timeline with depth becomes the master and the second the sensor to calibrate,
        // after which the loop ends. With depth in timelines 1, 2 and 3, the master is 1, the
        // calibrated one is 2, and 3 is not looked at.
        if (!HasDepth(video->GetTimeline(i)))
            continue;
        (master < 0 ? master : calibrated) = i;
    }
    if (calibrated < 0) {
        LogTranslatedError(QStringLiteral("Video should contain two sensors depth data"));
        return false;
    }
    const RecTimeline& masterLine = video->GetTimeline(master);
    const RecTimeline& calibratedLine = video->GetTimeline(calibrated);

    RecFrameSet masterMedian;
    RecFrameSet calibratedMedian;
    // Frame sets are paired by index, so the shorter timeline sets the limit: 120 and 100 frame
    // sets give 100 steps. With medianOnly each timeline is reduced to one composed frame set and
    // a single step remains.
    int steps = std::min(masterLine.FrameSetCount(), calibratedLine.FrameSetCount());
    if (medianOnly) {
        masterLine.MakeMedianComposition(&masterMedian);
        calibratedLine.MakeMedianComposition(&calibratedMedian);
        steps = 1;
    }
    // The device infos are read from the recorded frame sets, also when the medians supply the
    // depth.
    const RecFrameInfo& masterInfo = masterLine.GetFrameSet(0)->depth.info;
    m_identifier = calibratedLine.GetFrameSet(0)->depth.info.Identifier();
    LogHub::Log(QStringLiteral("Find calibration: Master sensor: %1, Calib sensor: %2")
                    .arg(QString::fromStdString(masterInfo.Identifier()), QString::fromStdString(m_identifier)),
                false);

    const int centreColumn = GetResolutionX(masterInfo) / 2;
    const int centreRow = GetResolutionY(masterInfo) / 2;
    float previous = 0.0f;
    int added = 0;
    for (int j = 0; j < steps; ++j) {
        LogHub::Progress(static_cast<float>(j) / static_cast<float>(steps), "Get error values from video");
        const RecFrameSet& a = medianOnly ? masterMedian : *masterLine.GetFrameSet(j);
        const RecFrameSet& b = medianOnly ? calibratedMedian : *calibratedLine.GetFrameSet(j);
        bool convertedA = false;
        bool convertedB = false;
        const float u = CentreDepth(a, centreColumn, centreRow, convertedA);
        const float v = CentreDepth(b, centreColumn, centreRow, convertedB);
        // A pair counts only if both conversions succeeded. previous and added live outside the
        // loop because AddPair carries them from one pair to the next; added still at 0 afterwards
        // means that no pair was accepted.
        if (convertedA && convertedB)
            AddPair(u, v, previous, added);
    }
    LogHub::Log(QStringLiteral("mMidPointSpline keys: %1").arg(m_midPointSpline.KeyCount()), false);
    if (added == 0) {
        LogTranslatedError(QStringLiteral("Couldn't find points for calibration"));
        return false;
    }
    BiVector<calib::CurveSample> samples;
    if (!SampleSpline(kSplineSamples, samples)) {
        LogTranslatedError(QStringLiteral("Couldn't retrive depth points"));
        return false;
    }
    double expA = 0.0, expB = 0.0, logA = 0.0, logC = 0.0;
    // Both fits get the same samples and the same settings, so that their errors can be compared
    // below.
    const double expError = calib::FitExponentRansac(samples, expA, expB, true, 0.25);
    const double logError = calib::FitLogarithmRansac(samples, logA, logC, true, 0.25);
    LogHub::Log(QString::asprintf("exp erro %f, log erro %f", expError, logError), false);
    // A negative error marks a failed fit, and one failure is enough to give up. Without this test
    // a failed fit would win the comparison below as the smaller number.
    if (expError < 0.0 || logError < 0.0) {
        LogTranslatedError(QStringLiteral("Couldn find aproximate equition for data"));
        return false;
    }
    // The smaller error decides, and a tie goes to the logarithm. Errors of 0.02 for the exponent
    // and 0.03 for the logarithm give type 1 with expA and expB. m_type must be stored with its
    // coefficients, since it tells which equation they belong to.
    if (expError < logError) {
        m_type = 1;
        m_a0 = expA;
        m_a1 = expB;
    } else {
        m_type = 2;
        m_a0 = logA;
        m_a1 = logC;
    }
    LogHub::Log(QString::asprintf("Dept Calibration completed: coef: A0=%f, A1=%f, Equition type: %d",
                                  static_cast<double>(static_cast<float>(m_a0)),
                                  static_cast<double>(static_cast<float>(m_a1)), m_type),
                false);
    LogHub::Progress(1.0f, nullptr);
    return true;
}
