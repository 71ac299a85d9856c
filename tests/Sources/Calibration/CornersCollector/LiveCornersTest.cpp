// The collector on a live stand-in R200 that sees a 9 x 6 board: every
// corner lands where the board's corner truly is in the depth camera's
// space, and a depth-distortion map loaded from its "DDMF" file moves the
// depth of each corner and nothing else.

#include "Sources/Calibration/CornersCollector/CornersCollector.h"

#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Device/RealSense/IntelDevice/IntelManager.h"
#include "Sources/Device/RealSense/Scene/Scene.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr int kColumns = 9;
constexpr int kRows = 6;
constexpr double kCell = 0.04;

// A board of 10 x 7 squares with half squares at its edges, on a white
// card. One checker plane always has a corner line through its centre, so
// its inner-corner counts are odd; the six rows come from two planes of
// three, their colours swapped so the squares run on across the seam.
struct TwoPlaneBoard
{
    Eigen::Vector3d origin; // corner (0, 0) is origin - 4 u; corner (i, j) origin + (i - 4) u + j v
    Eigen::Vector3d u, v, normal;

    std::vector<Eigen::Vector3d> Corners() const
    {
        std::vector<Eigen::Vector3d> corners;
        for (int j = 0; j < kRows; ++j)
            for (int i = 0; i < kColumns; ++i)
                corners.push_back(origin + (i - 4) * kCell * u + j * kCell * v);
        return corners;
    }

    simscene::Scene Make(const simscene::Primitive& like) const
    {
        simscene::Scene scene;
        for (int half = 0; half < 2; ++half) {
            simscene::Primitive plane = like;
            plane.type = simscene::Primitive::Type::Plane;
            plane.normal = normal;
            plane.center = origin + (half == 0 ? 1.0 : 4.0) * kCell * v;
            plane.halfSize = Eigen::Vector2d(4.5 * kCell, 1.5 * kCell);
            plane.texture.cellSize = kCell;
            plane.texture.colorA = Eigen::Vector3d(0.95, 0.95, 0.95);
            plane.texture.colorB = Eigen::Vector3d(0.05, 0.05, 0.05);
            if (half == 1)
                std::swap(plane.texture.colorA, plane.texture.colorB);
            scene.primitives.push_back(plane);
        }
        simscene::Primitive card = scene.primitives.front();
        card.center = origin + 2.5 * kCell * v - 0.02 * normal;
        card.halfSize = Eigen::Vector2d(7.0 * kCell, 5.5 * kCell);
        card.texture = simscene::Texture();
        card.texture.colorA = card.texture.colorB = Eigen::Vector3d(0.95, 0.95, 0.95);
        scene.primitives.push_back(card);
        return scene;
    }
};

TwoPlaneBoard TiltedBoard()
{
    TwoPlaneBoard board;
    const Eigen::Matrix3d turn =
        (Eigen::AngleAxisd(0.12, Eigen::Vector3d::UnitY()) * Eigen::AngleAxisd(-0.08, Eigen::Vector3d::UnitX()))
            .toRotationMatrix();
    board.normal = turn * Eigen::Vector3d(0.0, 0.0, -1.0);
    // The renderer's own tangents, which its checker squares follow.
    simscene::PlaneAxes(board.normal, board.u, board.v);
    board.origin = Eigen::Vector3d(0.01, -0.09, 0.72);
    return board;
}

// Each collected point (camera space ÷ 10) matched to its nearest truth
// corner; every corner is met once, and the worst distance in millimetres.
double WorstDistanceMm(const std::vector<CornersCollector::Point>& points, const std::vector<Eigen::Vector3d>& truth,
                       int& cornersMet)
{
    std::vector<bool> met(truth.size(), false);
    double worst = 0.0;
    for (const CornersCollector::Point& p : points) {
        const Eigen::Vector3d mm(p[0] * 10.0, p[1] * 10.0, p[2] * 10.0);
        double best = std::numeric_limits<double>::infinity();
        size_t nearest = 0;
        for (size_t k = 0; k < truth.size(); ++k) {
            const double d = (mm - truth[k] * 1000.0).norm();
            if (d < best) {
                best = d;
                nearest = k;
            }
        }
        met[nearest] = true;
        worst = std::max(worst, best);
    }
    cornersMet = int(std::count(met.begin(), met.end(), true));
    return worst;
}

bool WriteConstantDdm(const QString& path, int width, int height, float offset)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::int32_t size[2] = {width, height};
    std::vector<float> coefficients(size_t(width) * size_t(height) * 3, 0.0f);
    for (size_t k = 2; k < coefficients.size(); k += 3)
        coefficients[k] = offset;
    return file.write("DDMF", 4) == 4 && file.write(reinterpret_cast<const char*>(size), sizeof size) == sizeof size &&
           file.write(reinterpret_cast<const char*>(coefficients.data()), qint64(coefficients.size() * 4)) ==
               qint64(coefficients.size() * 4);
}

class LiveCorners : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void TearDown() override
    {
        if (device)
            device->Close();
        RecDeviceManager::Instance().GetCalibrationStore().Clear();
        RecDeviceManager::Instance().ClearDevices();
        device.reset();
        manager.reset();
        simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
    }

    void OpenDesk(const TwoPlaneBoard& board)
    {
        SettingsAggregate::Instance().IntelModel.Update([](IntelModelParams& p) { p.CurrentModel = "R200"; });
        // The stand-in's own R200 (its lenses, its colour camera 25 mm
        // beside the depth camera), still, before the board.
        simrs::HardwareDescription desk;
        desk.cameras.push_back(simrs::DefaultCamera(simrs::kModelR200, QStringLiteral("LIVE-R200")));
        desk.scene = board.Make(simscene::Primitive());
        desk.path = simscene::CameraPath::Fixed(simscene::Pose());
        simrs::SimulatedHardware::Instance().Install(desk);
        // The manager owns the camera's session: it lives as long as the device.
        manager = std::make_unique<devicecreator::IntelManager>();
        ASSERT_EQ(manager->Count(), 1);
        device = manager->GetDevice(0);
        ASSERT_TRUE(device);
        ASSERT_TRUE(device->Open(true, true, 3));
        ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(device));
        serial = device->GetDeviceInfo()->Identifier();
    }

    std::unique_ptr<devicecreator::IntelManager> manager;
    std::shared_ptr<IRecDevice> device;
    std::string serial;
};

} // namespace

TEST_F(LiveCorners, NineBySixCornersLieOnTheBoardAndADdmMapMovesOnlyTheirDepth)
{
    const TwoPlaneBoard board = TiltedBoard();
    OpenDesk(board);
    const std::vector<Eigen::Vector3d> truth = board.Corners();

    std::vector<CornersCollector::Point> plain;
    {
        CornersCollector collector;
        ASSERT_TRUE(collector.CollectCorners(serial.c_str(), kColumns, kRows, plain));
    }
    ASSERT_EQ(plain.size(), 54u);
    int met = 0;
    EXPECT_LT(WorstDistanceMm(plain, truth, met), 2.0);
    EXPECT_EQ(met, 54);

    // A map that takes 5 raw units off every depth, read from its file.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const RecFrameInfo& depthInfo = device->GetDepthFrame()->Info();
    ASSERT_TRUE(WriteConstantDdm(folder.filePath(QString::fromStdString(serial) + ".ddm"),
                                 GetResolutionX(depthInfo), GetResolutionY(depthInfo), 5.0f));
    DepthDistortionStore& store = RecDeviceManager::Instance().GetCalibrationStore();
    ASSERT_TRUE(store.LoadDdm(*device->GetDeviceInfo(), folder.path().toStdString()));

    // The map's pixel under each corner comes from the inverse UV map, or,
    // as the built-in settings have it, from the camera for each point
    // (answered with its next depth frame, and given up after a second: a
    // corner not answered in time keeps its depth).
    for (const bool singlePoint : {false, true}) {
        SCOPED_TRACE(singlePoint ? "single point" : "inverse UV map");
        Settings::General().IntelCoordinateMapperOption = singlePoint;
        std::vector<CornersCollector::Point> corrected;
        {
            CornersCollector collector;
            ASSERT_TRUE(collector.CollectCorners(serial.c_str(), kColumns, kRows, corrected));
        }
        ASSERT_EQ(corrected.size(), 54u);
        // The camera stands still, so both searches find the same pixels.
        for (size_t k = 0; k < corrected.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_FLOAT_EQ(corrected[k][0], plain[k][0]);
            EXPECT_FLOAT_EQ(corrected[k][1], plain[k][1]);
            const bool corrected5 = std::fabs(corrected[k][2] - (plain[k][2] - 0.5f)) < 1e-4f;
            if (!singlePoint)
                EXPECT_TRUE(corrected5) << corrected[k][2] << " from " << plain[k][2];
            else
                EXPECT_TRUE(corrected5 || corrected[k][2] == plain[k][2]) << corrected[k][2] << " from " << plain[k][2];
        }
    }
    Settings::General().IntelCoordinateMapperOption = true;
}
