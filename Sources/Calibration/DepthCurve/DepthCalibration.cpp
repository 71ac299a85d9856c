/*
 * Collects differences between paired depth readings in a spline, and evaluates, samples, loads
 * and saves a two-coefficient curve for a device. AddPair also widens the depth range that both
 * sampling methods walk. Reset clears spline and range but keeps the coefficients.
 */
#include "Sources/Calibration/DepthCurve/DepthCalibration.h"

#include "Sources/Device/DevicesConfig.h"

#include <cmath>

void DepthCalibration::Reset()
{
    // Inverted on purpose: the first accepted pair sets both ends, and a maximum of 0 means no
    // data to the sampling methods.
    m_maxDepth = 0.0f;
    m_minDepth = 1000.0f;
    m_midPointSpline.Clear();
}

namespace {

template <typename ValueAt>
void Sample(int n, float minDepth, float maxDepth, BiVector<calib::CurveSample>& out, const ValueAt& valueAt)
{
    for (int i = 0; i < n; ++i) {
        calib::CurveSample sample;
        // The far end is not sampled: n = 4 from 0.1 to 0.2 gives 0.1, 0.125, 0.15 and 0.175.
        sample.x = static_cast<float>((static_cast<double>(maxDepth) - minDepth) / n * i + minDepth);
        sample.y = static_cast<float>(valueAt(sample.x));
        out.PushBack(sample);
    }
}

} // namespace

bool DepthCalibration::SampleSpline(int n, BiVector<calib::CurveSample>& out)
{
    out.Clear();
    if (!(m_maxDepth > 0.0f))
        return false;
    Sample(n, m_minDepth, m_maxDepth, out, [this](float x) { return m_midPointSpline.Evaluate(x); });
    return true;
}

bool DepthCalibration::SampleModel(int n, BiVector<calib::CurveSample>& out) const
{
    out.Clear();
    if (!(m_maxDepth > 0.0f) || m_maxDepth < m_minDepth)
        return false;
    Sample(n, m_minDepth, m_maxDepth, out, [this](float x) { return Evaluate(x); });
    return true;
}

double DepthCalibration::Evaluate(double x) const
{
    switch (m_type) {
    case 1: return m_a0 * std::exp(x * m_a1);
    case 2: return std::log(x) * m_a0 + m_a1;
    default: return 0.0;
    }
}

bool DepthCalibration::LoadFromDeviceConfig(const std::string& identifier)
{
    const char* serial = identifier.c_str();
    if (!GetDeviceConfigDouble(serial, "DEPTH_CALIB_A0", &m_a0) || !GetDeviceConfigDouble(serial, "DEPTH_CALIB_A1", &m_a1)
        || !GetDeviceConfigInt(serial, "DEPTH_CALIB_TYPE", &m_type))
        return false;
    // Set only after all three reads succeed.
    m_identifier = identifier;
    return true;
}

bool DepthCalibration::SaveToDeviceConfig() const
{
    if (m_identifier.empty())
        return false;
    const char* serial = m_identifier.c_str();
    SetDeviceConfigDouble(serial, "DEPTH_CALIB_A0", m_a0);
    SetDeviceConfigDouble(serial, "DEPTH_CALIB_A1", m_a1);
    SetDeviceConfigInt(serial, "DEPTH_CALIB_TYPE", m_type);
    return SaveDevicesConfig();
}

void DepthCalibration::AddPair(float master, float calibrated, float& previous, int& added)
{
    if (master == 0.0f || calibrated == 0.0f || master > 0.25f || calibrated > 0.25f
        || !(std::fabs(previous - calibrated) >= 0.0005f))
        return;
    // Moved on even when the pair is then refused as too far apart.
    previous = calibrated;
    if (std::fabs(master - calibrated) > 0.05f)
        return;
    m_maxDepth = std::fmax(m_maxDepth, calibrated);
    m_minDepth = std::fmin(m_minDepth, calibrated);
    // A pair of 0.200 and 0.195 adds the difference 0.005 at depth 0.195.
    m_midPointSpline.AddKey(master - calibrated, calibrated);
    ++added;
}

float FixedDepthCorrection(float d)
{
    if (d == 0.0f)
        return 0.0f;
    // At d = 0.2 this is about -0.0138, giving 0.1862; from roughly 0.3 on the limit of -0.04
    // applies.
    double c = -std::exp(10.718186 * d - 6.4304);
    if (c < -0.04)
        c = -0.04;
    else if (c > 0.04)
        c = 0.04;
    return static_cast<float>(d + c);
}
