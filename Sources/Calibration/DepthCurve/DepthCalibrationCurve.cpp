#include "Sources/Calibration/DepthCurve/DepthCalibrationCurve.h"

#include "Sources/Device/DevicesConfig.h"

#include <cmath>

bool DepthCalibrationCurve::Load(const std::string& identifier)
{
    double a0 = 0.0;
    double a1 = 0.0;
    int type = 0;
    const char* serial = identifier.c_str();
    if (!GetDeviceConfigDouble(serial, "DEPTH_CALIB_A0", &a0) || !GetDeviceConfigDouble(serial, "DEPTH_CALIB_A1", &a1)
        || !GetDeviceConfigInt(serial, "DEPTH_CALIB_TYPE", &type))
        return false;
    m_a0 = a0;
    m_a1 = a1;
    m_type = type;
    return true;
}

double DepthCalibrationCurve::Evaluate(double z) const
{
    switch (m_type) {
    case 1: return m_a0 * std::exp(m_a1 * z);
    case 2: return m_a0 * std::log(z) + m_a1;
    default: return 0.0;
    }
}
