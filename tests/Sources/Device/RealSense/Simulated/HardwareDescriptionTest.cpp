/*
 * Checks how a JSON desk description becomes a HardwareDescription, from the built-in desk through
 * one large document to a table of malformed inputs with the error each must give. The parsing
 * tests work on local values, while the last test goes through the SimulatedHardware singleton and
 * puts the built-in desk back at its end. The large document serves twice: one test parses it in
 * memory, another writes it to disk as the valid file.
 */
#include "Sources/Device/RealSense/Simulated/HardwareDescription.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"

#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// ReadsEveryPart repeats these numbers as expectations, so a value changed here has to change
// there too. The second camera gives its model as a plain number, 1193046 = 0x123456, which is
// accepted but has the name "Unknown". The install test relies on there being two cameras, with
// "U1" second.
const char kFull[] = R"({
  "cameras": [
    {"model": "R200", "serial": "R1", "name": "desk R200",
     "depthDistortion": [0.1, -0.05, 0.001, 0.002, 0.003],
     "extrinsic": {"translation": [0.03, 0.001, 0], "rotationDeg": [0, 90, 0]},
     "extraProfiles": [{"stream": "depth", "width": 320, "height": 240, "fps": 90, "format": "Z16"}],
     "propertyRanges": [{"property": 65536, "min": 2, "max": 9, "step": 1, "default": 4}],
     "moduleVersion": [2, 7],
     "faults": {"sensorLostAfterFrame": 10, "refusedProperties": [2, 7], "refuseDepthControl": true,
                "reportedDepthControl": [5, 5, 200, 1, 512, 6, 24, 27, 7, 24]}},
    {"model": 1193046, "serial": "U1"}
  ],
  "scene": {"primitives": [{"type": "box", "center": [0.3, 0, 1], "halfExtents": [0.1, 0.2, 0.3], "spinDegPerS": 20,
                            "texture": {"colorA": [1, 0, 0], "colorB": [0, 0, 1], "cellSize": 0.05}}]},
  "path": {"keyframes": [{"time": 0, "position": [0, 0, 0]}, {"time": 2, "position": [0.1, 0, 0]}]},
  "noiseSigmaMm": 1.5,
  "seed": 42
})";

TEST(HardwareDescription, BuiltInIsOneR200BeforeTheBuiltInScene)
{
    const simrs::HardwareDescription hw = simrs::BuiltInHardware();
    ASSERT_EQ(hw.cameras.size(), 1u);
    const simrs::CameraDesc& cam = hw.cameras[0];
    EXPECT_EQ(cam.model, simrs::kModelR200);
    EXPECT_EQ(simrs::ModelName(cam.model), "R200");
    EXPECT_EQ(hw.scene.primitives.size(), 3u);
    EXPECT_EQ(hw.path.GetKind(), simscene::CameraPath::Kind::Orbit);
    EXPECT_EQ(hw.noiseSigmaMm, 0.0);
    EXPECT_EQ(cam.depthLens.coeffs, (std::array<double, 5>{{0, 0, 0, 0, 0}}));
    EXPECT_DOUBLE_EQ(cam.colorFromDepth.translation.x(), 0.025);
    // Each comparison below adds 0 or 1, so the sums count matching profiles. One 1920x1080 and
    // one 1280x720 colour profile at 30 fps make colour30 2, and depth628 takes in every stream
    // that is not colour.
    int colour30 = 0, depth628 = 0, sixtyOnly = 0;
    for (const simrs::StreamProfileDesc& p : cam.profiles) {
        colour30 += p.stream == simrs::kStreamColor && p.fps == 30.0f &&
                    ((p.width == 1920 && p.height == 1080) || (p.width == 1280 && p.height == 720));
        depth628 += p.stream != simrs::kStreamColor && p.width == 628 && p.height == 468 && p.fps == 30.0f;
        sixtyOnly += p.fps == 60.0f;
    }
    EXPECT_EQ(colour30, 2);
    EXPECT_EQ(depth628, 2); // depth and infrared
    EXPECT_GT(sixtyOnly, 0);
    // Index 2 depends on the order in which DefaultCamera lists the F200 profiles, so reordering
    // that list can break this line even when the profiles stay the same.
    EXPECT_EQ(simrs::DefaultCamera(simrs::kModelF200, "F").profiles[2].width, 640);
}

TEST(HardwareDescription, ReadsEveryPart)
{
    simrs::HardwareDescription hw;
    QString error;
    ASSERT_TRUE(simrs::ParseHardwareDescription(kFull, hw, error)) << error.toStdString();
    ASSERT_EQ(hw.cameras.size(), 2u);
    const simrs::CameraDesc& r = hw.cameras[0];
    EXPECT_EQ(r.serial, "R1");
    EXPECT_EQ(r.name, "desk R200");
    EXPECT_EQ(r.depthLens.model, simscene::Distortion::InverseBrownConrady);
    EXPECT_DOUBLE_EQ(r.depthLens.coeffs[4], 0.003);
    // Row 0, column 2 of a turn about y holds its sine. It is 1 for +90 degrees, would be -1 for
    // the opposite sense, and about 0.894 if 90 were taken as radians.
    EXPECT_NEAR(r.colorFromDepth.rotation(0, 2), 1.0, 1e-12); // 90 degrees about y
    EXPECT_DOUBLE_EQ(r.colorFromDepth.translation.x(), 0.03);
    // The extra profile is looked for at the end, so it has to be appended behind the profiles the
    // model already has.
    EXPECT_EQ(r.profiles.back().fps, 90.0f);
    EXPECT_EQ(r.profiles.back().format, simrs::PixelFormat::Depth16);
    ASSERT_EQ(r.ranges.size(), 1u);
    EXPECT_EQ(r.ranges[0].maximum, 9.0f);
    EXPECT_EQ(r.moduleMinor, 7);
    EXPECT_EQ(r.faults.sensorLostAfterFrame, 10);
    EXPECT_EQ(r.faults.refusedProperties, (std::vector<int>{2, 7}));
    EXPECT_TRUE(r.faults.hasReportedDepthControl);
    EXPECT_EQ(r.faults.reportedDepthControl[2], 200);
    EXPECT_EQ(hw.cameras[1].model, 0x123456);
    EXPECT_EQ(simrs::ModelName(hw.cameras[1].model), "Unknown");
    ASSERT_EQ(hw.scene.primitives.size(), 1u);
    EXPECT_EQ(hw.scene.primitives[0].type, simscene::Primitive::Type::Box);
    EXPECT_EQ(hw.path.GetKind(), simscene::CameraPath::Kind::Keyframes);
    // One second is halfway between the keyframes at 0 s and 2 s, so x is interpolated to 0.1 *
    // 1.0 / 2 = 0.05.
    EXPECT_NEAR(hw.path.PoseAt(1.0).position.x(), 0.05, 1e-12);
    EXPECT_EQ(hw.seed, 42u);
    EXPECT_EQ(hw.noiseSigmaMm, 1.5);
}

TEST(HardwareDescription, RefusesMalformedInputSayingWhere)
{
    // Each row pairs an input with the beginning of the error it must produce. Array elements are
    // counted from 0 in the location, so when two cameras share serial "A" the second is blamed,
    // as cameras[1].serial. Widths fail at both ends, 0 and 9000, and a vector or quaternion of
    // zero length is refused because it gives no direction.
    const struct
    {
        const char* json;
        const char* where;
    } cases[] = {
        {"", "not JSON"},
        {"[1]", "the description is not a JSON object"},
        {R"({"cameras": {}})", "description.cameras"},
        {R"({"cameras": [{"model": "R300"}]})", "cameras[0].model"},
        {R"({"cameras": [{"serial": 7}]})", "cameras[0].serial"},
        {R"({"cameras": [{"serial": ""}]})", "cameras[0].serial"},
        {R"({"cameras": [{"serial": "A"}, {"serial": "A"}]})", "cameras[1].serial"},
        {R"({"cameras": [{"profiles": [{"stream": "depth", "width": 0, "height": 4}]}]})", "cameras[0].profiles[0].width"},
        {R"({"cameras": [{"profiles": [{"stream": "depth", "width": 9000, "height": 4}]}]})", "cameras[0].profiles[0].width"},
        {R"({"cameras": [{"profiles": [{"stream": "depth", "format": "Y8", "width": 4, "height": 4}]}]})",
         "cameras[0].profiles[0].format"},
        {R"({"cameras": [{"depthDistortion": [1, 2]}]})", "cameras[0].depthDistortion"},
        {R"({"cameras": [{"depthLens": {"hfovDeg": 0}}]})", "cameras[0].depthLens.hfovDeg"},
        {R"({"cameras": [{"extrinsic": {"quaternion": [0, 0, 0, 0]}}]})", "cameras[0].extrinsic.quaternion"},
        {R"({"cameras": [{"propertyRanges": [{"property": 1, "min": 5, "max": 1}]}]})", "cameras[0].propertyRanges[0]"},
        {R"({"cameras": [{"faults": {"refusedProperties": [1.5]}}]})", "cameras[0].faults.refusedProperties"},
        {R"({"scene": {"primitives": [{"type": "cone"}]}})", "scene.primitives[0].type"},
        {R"({"scene": {"primitives": [{"type": "sphere", "radius": 0}]}})", "scene.primitives[0].radius"},
        {R"({"scene": {"primitives": [{"type": "plane", "normal": [0, 0, 0]}]}})", "scene.primitives[0].normal"},
        {R"({"path": {"keyframes": []}})", "path.keyframes"},
        {R"({"path": {"frames": [{"position": [0, "x", 0]}]}})", "path.frames[0].position"},
        {R"({"noiseSigmaMm": -1})", "description.noiseSigmaMm"},
        {R"({"seed": 1e300})", "description.seed"},
    };
    for (const auto& c : cases) {
        // The output starts as a complete desk with a marker seed, so the last check of the loop
        // can tell whether a failing parse wrote to it.
        simrs::HardwareDescription hw = simrs::BuiltInHardware();
        hw.seed = 1234;
        QString error;
        EXPECT_FALSE(simrs::ParseHardwareDescription(c.json, hw, error)) << c.json;
        // Only the start is compared, which leaves the wording after the location free to change.
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.where))) << c.json << " -> " << error.toStdString();
        EXPECT_EQ(hw.seed, 1234u) << "untouched on failure";
    }
}

TEST(HardwareDescription, InstallFileKeepsTheDeskOnFailure)
{
    velmoratest::TempDir dir;
    const QString good = QString::fromStdString(dir.File("good.json"));
    const QString bad = QString::fromStdString(dir.File("bad.json"));
    {
        // The inner scope ends the life of both QFile objects, which flushes and closes them
        // before InstallFile reads the files.
        QFile g(good);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(kFull);
        QFile b(bad);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
        // The text stops inside an open array, so it fails as JSON before any key is looked at.
        b.write("{\"cameras\": [");
    }
    simrs::SimulatedHardware& desk = simrs::SimulatedHardware::Instance();
    QString error;
    ASSERT_TRUE(desk.InstallFile(good, error)) << error.toStdString();
    EXPECT_EQ(desk.CameraCount(), 2);
    EXPECT_FALSE(desk.InstallFile(bad, error));
    EXPECT_TRUE(error.contains("bad.json"));
    EXPECT_FALSE(desk.InstallFile(QString::fromStdString(dir.File("missing.json")), error));
    // The built-in desk has a single camera and "U1" is the second one of the good file, so index
    // 1 shows that both failed installs left the earlier desk in place.
    EXPECT_EQ(desk.IndexOf("U1"), 1);
    // The singleton outlives this test, so the desk has to be put back for the tests that run
    // after it in the same process.
    desk.Install(simrs::BuiltInHardware());
}

} // namespace
