#pragma once

#include "Sources/Calibration/Math/CalibrationMath.h"
#include "Sources/Utils/BiVector/BiVector.h"
#include "Sources/Utils/KeyCurve/KeyCurve.h"

#include <cstdint>
#include <string>

class RecVideo;

// The depth-video correction of a depth sensor: a model of how much its
// normalised depth x (depth / "MAX_DEPTH") falls short of a master sensor's,
// type 1 A0 e^(A1 x), type 2 A0 ln(x) + A1, any other type no correction.
// Users apply x + Evaluate(x). The model is kept in the sensor's device
// configuration as "DEPTH_CALIB_A0", "DEPTH_CALIB_A1" and "DEPTH_CALIB_TYPE".
//
// Calibrate fits the model to the measured differences, kept as a spline of
// keys (master - calibrated depth at calibrated depth). No lock: each user
// makes its own object.
class DepthCalibration
{
public:
    // Range and spline emptied (maximum 0, minimum 1000).
    void Reset();
    // Fits the model to a recording of two depth sensors, the first with
    // depth being the master; keys of a second call add to the first's.
    // Every failure is one error line for the user and false, with A0, A1
    // and the type unchanged. Defined in the depth-video library
    // (Sources/Calibration/DepthVideo), which reads recordings.
    bool Calibrate(const RecVideo* video, bool medianOnly);
    // n samples (x, spline at x) from the minimum up in steps of
    // (maximum - minimum) / n; false without keys.
    bool SampleSpline(int n, BiVector<calib::CurveSample>& out);
    // The same for the model; false for an empty or inverted range.
    bool SampleModel(int n, BiVector<calib::CurveSample>& out) const;
    double Evaluate(double x) const;
    // Reads A0, A1 and the type in that order, each into its field; the
    // first one missing ends the load with false. On success the identifier
    // is taken over.
    bool LoadFromDeviceConfig(const std::string& identifier);
    // Stores the model in the sensor's configuration and writes the file;
    // false without an identifier or when the file cannot be written.
    bool SaveToDeviceConfig() const;

    double A0() const { return m_a0; }
    double A1() const { return m_a1; }
    std::int32_t Type() const { return m_type; }
    const std::string& Identifier() const { return m_identifier; }
    float MinDepth() const { return m_minDepth; }
    float MaxDepth() const { return m_maxDepth; }
    const KeyCurve& Spline() const { return m_midPointSpline; }

private:
    // The keys taken from one pair of frame sets.
    void AddPair(float master, float calibrated, float& previous, int& added);

    KeyCurve m_midPointSpline;
    float m_maxDepth = 0.0f;
    float m_minDepth = 1000.0f;
    double m_a0 = 0.0;
    double m_a1 = 0.0;
    std::int32_t m_type = 0;
    std::string m_identifier;
};

// The built-in correction: d - min(e^(10.718186 d - 6.4304), 0.04); 0 stays 0.
float FixedDepthCorrection(float d);
