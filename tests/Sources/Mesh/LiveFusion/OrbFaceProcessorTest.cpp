#include "Sources/Mesh/LiveFusion/OrbFaceProcessor.h"

#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "render/modes/FaceSelectVolumeMode.h"
#include "tests/Sources/Mesh/LiveFusion/ComplexFakeDevice.h"

#include <gtest/gtest.h>

namespace {

using livetest::ComplexFakeDevice;
using livetest::FrameBytes;

constexpr int kW = 8, kH = 6;

// Colour and depth of the same size, pixel to pixel; fx = fy = 10, principal
// point (0, 0): a depth pixel (c, r) at z is (c z / 10, -r z / 10, z).
struct Scene
{
    explicit Scene(const char* model)
        : device("F1", kW, kH, kW, kH, {10, 10, 0, 0})
    {
        preset.ObjectName = QString::fromLatin1(model);
        preset.StartSelectionDist = 0.5f;
        preset.EndSelectionDist = 1.0f;
        preset.FullBodyHeight = 2.0f;
        preset.FaceDepthPointsCountThreshold = 0.33f;
        frame.colourWidth = frame.depthWidth = kW;
        frame.colourHeight = frame.depthHeight = kH;
        frame.depth.assign(kW * kH, 0);
        for (int i = 0; i < kH; ++i)
            for (int j = 0; j < kW; ++j) {
                frame.colourToDepth.push_back(float(j) / kW);
                frame.colourToDepth.push_back(float(i) / kH);
            }
        processor = std::make_unique<OrbFaceProcessor>(&preset, &mode);
        processor->AttachDevice(&device);
        processor->SetVolumeBox(10, 10, 0.5f, 0.5f);
    }
    void Depth(int column, int row, std::uint16_t mm) { frame.depth[size_t(row * kW + column)] = mm; }
    void Send()
    {
        const ComplexFrame view = frame.View();
        device.Deliver(view);
    }
    std::vector<std::uint8_t> Mask()
    {
        std::vector<std::uint8_t> bytes;
        int w = 0, h = 0;
        EXPECT_TRUE(mode.GetMask(bytes, w, h));
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        return bytes;
    }

    Preset preset;
    ComplexFakeDevice device;
    FaceSelectVolumeMode mode{RenderModeParts()};
    FrameBytes frame;
    std::unique_ptr<OrbFaceProcessor> processor;
};

// Depths exactly at the selection distances count, those just outside do
// not: the box spans the X of the 0.5 m and 1.0 m pixels only and is as deep
// as it is wide round the farthest depth, 1.0 m.
TEST(OrbFaceProcessor, ForcedObjectRectangleCountsDepthsAtBothSelectionDistances)
{
    Scene scene("Object");
    scene.processor->SetObjectRect(1, 0, 0, kW - 1, kH - 1);
    scene.processor->SetForced(1);
    scene.Depth(2, 1, 500);  // X 0.1
    scene.Depth(4, 2, 1000); // X 0.4
    scene.Depth(6, 3, 499);
    scene.Depth(7, 4, 1001);
    scene.Send();
    EXPECT_EQ(scene.processor->GetStatus(), OrbFaceProcessor::kFaceFound | OrbFaceProcessor::kFaceCentred)
        << "2 of 48 pixels is not enough depth";
    const float m = scene.processor->GetMargin();
    const auto min = scene.processor->GetBoxMin(), max = scene.processor->GetBoxMax();
    EXPECT_FLOAT_EQ(min[0], 0.1f - m);
    EXPECT_FLOAT_EQ(max[0], 0.4f + m);
    EXPECT_FLOAT_EQ(max[1], -0.05f + m); // Y = -r z / 10 of the passed pixels
    EXPECT_FLOAT_EQ(min[1], -0.2f - m);
    EXPECT_FLOAT_EQ(min[2], 1.0f - 0.15f - m);
    EXPECT_FLOAT_EQ(max[2], 1.0f + 0.15f + m);
}

// The share of depth points is a fraction of the rectangle's area (from
// its whole-pixel corners), not an integer quotient.
TEST(OrbFaceProcessor, EnoughDepthIsAShareOfTheRectangle)
{
    struct Case
    {
        int points;
        bool ready;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{4, true}}) {
        Scene scene("Object");
        scene.processor->SetObjectRect(1, 0.9f, 0.2f, 1.7f, 1.9f); // pixels 0..1 x 0..1: area 4
        scene.processor->SetForced(1);
        const int cells[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int k = 0; k < c.points; ++k)
            scene.Depth(cells[k][0], cells[k][1], 800);
        scene.Send();
        EXPECT_EQ((scene.processor->GetStatus() & OrbFaceProcessor::kEnoughDepth) != 0, c.ready) << c.points;
        if (c.ready) {
            EXPECT_EQ(scene.processor->GetStatus(), 7);
        }
    }
}

// Head and full body take the face rectangle's height; the face module
// decides, unless forced.
TEST(OrbFaceProcessor, FaceModelsNeedTheFaceModuleUnlessForced)
{
    for (const char* model : {"Head", "FullBody"}) {
        Scene scene(model);
        scene.device.faceFound = scene.device.faceCentred = true;
        scene.device.faceRect = {2, 1, 3, 3};
        scene.Depth(2, 1, 1000); // Y -0.1
        scene.Depth(3, 3, 1000); // Y -0.3
        scene.Send();
        EXPECT_EQ(scene.processor->GetStatus(), 0) << model;
        EXPECT_EQ(scene.mode.MaskCount(), 0) << "no mask either";
        EXPECT_EQ(scene.processor->GetBoxMax(), (OrbFaceProcessor::Float3{0, 0, 0}));

        scene.device.modes = 1;
        scene.Send();
        EXPECT_EQ(scene.processor->GetStatus(), 7) << model << ": 2 of 6 pixels";
        const float m = scene.processor->GetMargin();
        const float mid = -0.2f, h = 0.2f;
        EXPECT_NEAR(scene.processor->GetBoxMax()[1], mid + h + m, 1e-6f);
        const float low = std::string(model) == "Head" ? mid - 1.5f * h : mid + h - 2.0f;
        EXPECT_NEAR(scene.processor->GetBoxMin()[1], low - m, 1e-6f);

        // No face now: the box stays, the status follows the face.
        scene.device.faceFound = false;
        scene.device.modes = 0;
        scene.processor->SetForced(1);
        scene.Send();
        EXPECT_EQ(scene.processor->GetStatus() & 3, 3) << "forced: found and centred";
    }
}

// A map entry of 1.0 points one past the last column or row and is
// skipped, as are entries too large for any image; the mask marks the pixels whose depth lies in the volume box.
TEST(OrbFaceProcessor, MaskSkipsEntriesPastTheDepthImage)
{
    Scene scene("Object");
    scene.processor->SetObjectRect(1, 0, 0, kW - 1, kH - 1);
    for (int j = 0; j < kW; ++j)
        scene.Depth(j, kH - 1, 700);
    scene.Depth(kW - 1, 0, 700);
    scene.Depth(3, 2, 1200); // beyond the volume's far side at 1.0 m
    scene.frame.colourToDepth[0] = 1.0f; // pixel (0, 0) -> column 8
    scene.frame.colourToDepth[2 * 1 + 1] = 1.0f; // pixel (1, 0) -> row 6
    scene.frame.colourToDepth[2 * 2] = float(kW - 1) / kW; // pixel (2, 0) -> column 7
    // Entries past any int, as a camera's map may hold: skipped, not cast.
    scene.frame.colourToDepth[2 * 3] = 5.6e14f;
    scene.frame.colourToDepth[2 * 4 + 1] = 1.0e31f;
    scene.Depth(3, 0, 700);
    scene.Depth(4, 0, 700);
    scene.Send();
    EXPECT_EQ(scene.processor->GetStatus(), 0) << "an object without forcing has no face";
    const std::vector<std::uint8_t> mask = scene.Mask();
    ASSERT_EQ(mask.size(), size_t(kW * kH));
    EXPECT_EQ(mask[0], 0);
    EXPECT_EQ(mask[1], 0);
    EXPECT_EQ(mask[2], 1) << "column 7, row 0 holds 0.7 m";
    EXPECT_EQ(mask[3], 0);
    EXPECT_EQ(mask[4], 0);
    EXPECT_EQ(mask[size_t(2 * kW + 3)], 0) << "1.2 m is behind the volume";
    for (int j = 0; j < kW; ++j)
        EXPECT_EQ(mask[size_t((kH - 1) * kW + j)], 1) << j;
}

TEST(OrbFaceProcessor, AttachAppendsAndDetachLeavesTheDevice)
{
    Scene scene("Object");
    EXPECT_EQ(scene.device.ListenerCount(), 1u);
    scene.processor->AttachDevice(&scene.device); // again: the old listener goes first
    EXPECT_EQ(scene.device.ListenerCount(), 1u);
    scene.processor->DetachDevice();
    EXPECT_EQ(scene.device.ListenerCount(), 0u);
    scene.Send();
    EXPECT_EQ(scene.mode.MaskCount(), 0);
    EXPECT_EQ(scene.processor->GetStatus(), 0);
}

} // namespace
