/*
 * Checks DepthCalibration without samples and with models read from a temporary device
 * configuration, then the separate FixedDepthCorrection function. The configuration folder has to
 * exist before a load, as the model is looked up there by serial.
 */
#include "Sources/Calibration/DepthCurve/DepthCalibration.h"
#include "tests/Sources/Device/DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DepthCalibration, LoadsCompleteModelsAndEvaluatesByType)
{
    const velmoratest::ConfigFolder folder(
        "<main>"
        "<device><serial value=\"exp\"/><attributes DEPTH_CALIB_A0=\"0.01\" DEPTH_CALIB_A1=\"2\" "
        "DEPTH_CALIB_TYPE=\"1\"/></device>"
        "<device><serial value=\"log\"/><attributes DEPTH_CALIB_A0=\"0.01\" DEPTH_CALIB_A1=\"0.002\" "
        "DEPTH_CALIB_TYPE=\"2\"/></device>"
        "<device><serial value=\"none\"/><attributes DEPTH_CALIB_A0=\"3\" DEPTH_CALIB_A1=\"1\" "
        "DEPTH_CALIB_TYPE=\"0\"/></device>"
        "<device><serial value=\"a0-only\"/><attributes DEPTH_CALIB_A0=\"0.5\"/></device>"
        "</main>");

    struct Case
    {
        const char* serial;
        // The exponential gives 0.01 * exp(2 * 0.5); the logarithm of 1 is 0, which leaves A1 =
        // 0.002; type 0 loads but evaluates to 0.
        double x, expected;
    } cases[] = {{"exp", 0.5, 0.01 * std::exp(1.0)}, {"log", 1.0, 0.002}, {"none", 0.5, 0.0}};
    for (const Case& c : cases) {
        DepthCalibration calibration;
        ASSERT_TRUE(calibration.LoadFromDeviceConfig(c.serial)) << c.serial;
        EXPECT_EQ(calibration.Identifier(), c.serial);
        EXPECT_NEAR(calibration.Evaluate(c.x), c.expected, 1e-12) << c.serial;
    }

    DepthCalibration partial;
    // Loading is not all or nothing: A0 is kept, while the type and identifier stay at their
    // defaults.
    EXPECT_FALSE(partial.LoadFromDeviceConfig("a0-only"));
    EXPECT_EQ(partial.A0(), 0.5) << "the value read before the missing one stays";
    EXPECT_EQ(partial.Type(), 0);
    EXPECT_EQ(partial.Identifier(), "");
    EXPECT_FALSE(partial.LoadFromDeviceConfig("absent"));
    EXPECT_FALSE(partial.SaveToDeviceConfig()) << "no identifier";
}

TEST(DepthCalibration, FreshCalibrationHasNoSamples)
{
    DepthCalibration calibration;
    BiVector<calib::CurveSample> samples;
    // The list starts with one element, so the zero count below proves that a failed call empties
    // it.
    samples.PushBack(calib::CurveSample{});
    EXPECT_FALSE(calibration.SampleSpline(500, samples));
    EXPECT_EQ(samples.Count(), 0);
    EXPECT_FALSE(calibration.SampleModel(500, samples));
    // The minimum starts above the maximum, which marks an empty range.
    EXPECT_EQ(calibration.MinDepth(), 1000.0f);
    EXPECT_EQ(calibration.MaxDepth(), 0.0f);
}

TEST(FixedDepthCorrection, ExponentLimitedToFourHundredths)
{
    // The exponent is 2.1436 - 6.4304 = -4.2868, so about 0.0137 is taken off 0.2.
    EXPECT_NEAR(FixedDepthCorrection(0.2f), 0.2 - std::exp(10.718186 * 0.2 - 6.4304), 1e-6);
    EXPECT_NEAR(FixedDepthCorrection(0.2f), 0.1863f, 1e-4);
    // Here the exponential is about 1.0005, so the limit of 0.04 applies: 0.6 - 0.04 = 0.56.
    EXPECT_FLOAT_EQ(FixedDepthCorrection(0.6f), 0.56f);
    // Zero depth stays exactly zero; the bare formula would give about -0.0016.
    EXPECT_EQ(FixedDepthCorrection(0.0f), 0.0f);
}

} // namespace
