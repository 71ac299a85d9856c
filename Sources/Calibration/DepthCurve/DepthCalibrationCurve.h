#pragma once

#include <string>

// A depth device's correction curve from the device configuration:
// type 1 A0 * exp(A1 * z), type 2 A0 * ln(z) + A1.
class DepthCalibrationCurve
{
public:
    // True when the configuration holds "DEPTH_CALIB_A0", "DEPTH_CALIB_A1"
    // and "DEPTH_CALIB_TYPE" for the identifier; the curve then holds them.
    bool Load(const std::string& identifier);
    // 0 for any other type.
    double Evaluate(double z) const;

    double A0() const { return m_a0; }
    double A1() const { return m_a1; }
    int Type() const { return m_type; }

private:
    double m_a0 = 0.0;
    double m_a1 = 0.0;
    int m_type = 0;
};
