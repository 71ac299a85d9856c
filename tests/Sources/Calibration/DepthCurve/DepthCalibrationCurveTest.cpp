/*
 * Loads depth curves by serial from a temporary device configuration and checks the formula that
 * each type selects, along with the entries that must not load.
 */
#include "Sources/Calibration/DepthCurve/DepthCalibrationCurve.h"
#include "tests/Sources/Device/DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DepthCalibrationCurve, LoadsCompleteCurvesAndEvaluatesByType)
{
    const velmoratest::ConfigFolder folder(
        "<main>"
        "<device><serial value=\"exp\"/><attributes DEPTH_CALIB_A0=\"2\" DEPTH_CALIB_A1=\"0.5\" "
        "DEPTH_CALIB_TYPE=\"1\"/></device>"
        "<device><serial value=\"log\"/><attributes DEPTH_CALIB_A0=\"3\" DEPTH_CALIB_A1=\"1\" "
        "DEPTH_CALIB_TYPE=\"2\"/></device>"
        "<device><serial value=\"other\"/><attributes DEPTH_CALIB_A0=\"3\" DEPTH_CALIB_A1=\"1\" "
        "DEPTH_CALIB_TYPE=\"7\"/></device>"
        "<device><serial value=\"no-type\"/><attributes DEPTH_CALIB_A0=\"3\" DEPTH_CALIB_A1=\"1\"/></device>"
        "</main>");

    DepthCalibrationCurve curve;
    ASSERT_TRUE(curve.Load("exp"));
    // Type 1 is A0 * exp(A1 * x): 2 * exp(0.5 * 2).
    EXPECT_DOUBLE_EQ(curve.Evaluate(2.0), 2.0 * std::exp(1.0));
    ASSERT_TRUE(curve.Load("log"));
    // Type 2 is A0 * ln(x) + A1: ln(exp(2)) = 2, so 3 * 2 + 1 = 7.
    EXPECT_DOUBLE_EQ(curve.Evaluate(std::exp(2.0)), 3.0 * 2.0 + 1.0);
    ASSERT_TRUE(curve.Load("other"));
    // An unknown type still loads but evaluates to zero.
    EXPECT_EQ(curve.Evaluate(5.0), 0.0);

    DepthCalibrationCurve missing;
    // Both coefficients are present, yet a missing type fails the load and Type() stays 0.
    EXPECT_FALSE(missing.Load("no-type"));
    EXPECT_FALSE(missing.Load("absent"));
    EXPECT_EQ(missing.Type(), 0);
}

} // namespace
