#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"

#include <gtest/gtest.h>

TEST(DepthDistortionStore, CoefficientGridCorrectsItsDeviceOnly)
{
    DepthDistortionStore store;
    EXPECT_FALSE(store.HasMap("A"));
    EXPECT_FLOAT_EQ(store.CorrectDepth("A", 0, 0, 1000), 1000);
    EXPECT_FALSE(store.SetCoefficients("A", 2, 1, {0, 0, 1}));     // one pixel short
    EXPECT_FALSE(store.SetCoefficients("A", 0, 1, {}));
    ASSERT_TRUE(store.SetCoefficients("A", 2, 1, {0, 0, 5, 0.001f, 0.5f, 2}));
    EXPECT_TRUE(store.HasMap("A"));
    EXPECT_FALSE(store.HasMap("B"));
    EXPECT_FLOAT_EQ(store.CorrectDepth("A", 0, 0, 1000), 995);
    EXPECT_FLOAT_EQ(store.CorrectDepth("A", 1, 0, 100), 100 - (10 + 50 + 2));
    EXPECT_FLOAT_EQ(store.CorrectDepth("A", 2, 0, 100), 100); // outside the grid
    EXPECT_FLOAT_EQ(store.CorrectDepth("B", 0, 0, 100), 100);
    store.Clear();
    EXPECT_FALSE(store.HasMap("A"));
}
