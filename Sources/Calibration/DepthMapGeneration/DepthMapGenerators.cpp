// The two generators of a sensor's depth-distortion map: the true depth
// from a chessboard's corner spacing or from a plane fitted to a wall.

#include "Sources/Calibration/DepthMapGeneration/DepthMapGeneration.h"

#include "Sources/Calibration/DepthMaps/DdmFile.h"
#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"
#include "Sources/Calibration/Sensor/SensorCalibration.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Utils/LogHub/LogErrorWithArg.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "recorder/RecFrameData.h"
#include "recorder/RecVideo.h"

#include <QString>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

std::uint16_t RawDepth(const RecFrameData& depth, size_t index)
{
    std::uint16_t z = 0;
    if ((index + 1) * 2 <= depth.bytes.size())
        std::memcpy(&z, &depth.bytes[index * 2], 2);
    return z;
}

// Writes next to the target and renames over it, so a failed save leaves
// the old file (or whatever stands there) as it was.
bool SaveMap(const DepthDistortionMap& map, const std::string& identifier, const char* folder)
{
    std::string path;
    if (!ddm::MapFilePath(folder != nullptr ? folder : "", identifier, path)) {
        LogErrorWithArg(QStringLiteral("Can't save ddm file %s"), identifier.c_str());
        return false;
    }
    const std::string temporary = path + ".part";
    bool written = false;
    if (std::FILE* file = std::fopen(temporary.c_str(), "wb")) {
        const std::int32_t size[2] = {map.width, map.height};
        written = std::fwrite("DDMF", 1, 4, file) == 4 && std::fwrite(size, sizeof size, 1, file) == 1 &&
                  (map.coefficients.empty() ||
                   std::fwrite(map.coefficients.data(), sizeof(float), map.coefficients.size(), file) ==
                       map.coefficients.size());
        written = std::fclose(file) == 0 && written;
    }
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        LogErrorWithArg(QStringLiteral("Can't save ddm file %s"), path.c_str());
        return false;
    }
    LogHub::Log(QString::asprintf("DDM Saved to %s", path.c_str()), false);
    return true;
}

void LogFrame(const char* format, int frame)
{
    LogHub::Log(QString::asprintf(format, frame), false);
}

} // namespace

bool DepthDistortionStore::GenerateFromChessboard(RecVideo& video, const std::string& identifier, int columns,
                                                  int rows, float cellSize, const char* folder)
{
    const int index = video.FindDeviceIndex(identifier);
    if (index < 0 || index >= video.GetTimelineCount()) {
        LogTranslatedError(QStringLiteral("Invalid device"));
        return false;
    }
    const RecTimeline& timeline = video.GetTimeline(index);
    const int N = timeline.FrameSetCount();
    if (N == 0) {
        LogHub::LogCString("No frames in video", false);
        return false;
    }
    const RecFrameSet& first = *timeline.GetFrameSet(0);
    const int Wc = GetResolutionX(first.color.info), Hc = GetResolutionY(first.color.info);
    const int W = GetResolutionX(first.depth.info), H = GetResolutionY(first.depth.info);
    const bool withCloud = first.HasPointCloud();
    DepthDistortionMap* map = FindOrMakeMap(identifier);
    if (map == nullptr || W <= 0 || H <= 0 || W > kMaxSide || H > kMaxSide || Wc <= 0) {
        LogTranslatedError(QStringLiteral("Invalid device"));
        return false;
    }
    map->width = W;
    map->height = H;
    map->coefficients.assign(size_t(W) * size_t(H) * 3, 0.0f);
    double h = 0.0;
    first.depth.info.GetAttribute("DEPTH_HORIZONTAL_FOV", &h);

    const float scale = float(W) / float(Wc);
    const float offset = (float(Hc) - (float(Wc) / float(W)) * float(H)) / 2.0f;
    const float L = std::sqrt(std::pow((rows - 1) * cellSize, 2.0f) + std::pow((columns - 1) * cellSize, 2.0f));
    const size_t pixels = size_t(W) * size_t(H);
    PixelQuadraticFit fit(W, H);
    std::vector<float> measured(pixels), difference(pixels);
    SensorCalibration search;
    int used = 0;
    for (int i = 0; i < N; ++i) {
        const RecFrameSet& set = *timeline.GetFrameSet(i);
        BiVector<calib::Vec2> corners;
        if (!search.FindChessboardInFrameSet(&set, columns, rows, false, corners) || corners.Count() < 2) {
            LogFrame("Frame %d corners not found", i);
            continue;
        }
        bool onDepth = true;
        if (!withCloud) {
            for (const calib::Vec2& c : corners) {
                const int column = int(c.x * scale), row = int((c.y - offset) * scale);
                if (column < 0 || row < 0 || column >= W || row >= H ||
                    RawDepth(set.depth, size_t(row) * size_t(W) + size_t(column)) == 0) {
                    onDepth = false;
                    break;
                }
            }
        }
        if (!onDepth) {
            LogFrame("Frame %d corners not found", i);
            continue;
        }
        const calib::Vec2& P0 = corners[0];
        const calib::Vec2& Pn = corners[corners.Count() - 1];
        const float dx = Pn.x - P0.x;
        const float spanFactor = float(std::tan(h / 2.0)) * 2.0f * dx;
        // A board seen edge-on, or no field of view, gives no distance.
        if (std::fabs(dx) < 1.0f || !(spanFactor != 0.0f)) {
            LogFrame("Frame %d corners not found", i);
            continue;
        }
        LogFrame("Frame %d corners found", i);
        const float s = (Pn.y - P0.y) / dx;
        const float Lh = std::sqrt(L * L / (s * s + 1.0f));
        const float D = float(Wc) * Lh / spanFactor;
        for (size_t p = 0; p < pixels; ++p) {
            float value = 0.0f;
            if (withCloud) {
                float z = 0.0f;
                if ((p + 1) * 16 <= set.pointCloud.bytes.size())
                    std::memcpy(&z, &set.pointCloud.bytes[p * 16 + 8], 4);
                value = std::isfinite(z) ? z * 1000.0f : 0.0f;
            } else {
                value = float(RawDepth(set.depth, p));
            }
            measured[p] = value;
            difference[p] = value != 0.0f ? value - D : 0.0f;
        }
        fit.AddFrame(measured.data(), difference.data());
        ++used;
    }
    if (used == 0) {
        LogHub::LogCString("No frames with corners", false);
        return false;
    }
    fit.Solve(N - 1, *map);
    if (!SaveMap(*map, identifier, folder))
        return false;
    LogHub::LogCString("Done", false);
    return true;
}

bool DepthDistortionStore::GenerateFromPlane(RecVideo& video, const RecDeviceInfo& info, const char* folder)
{
    if (!IsDepthDeviceKind(info.Kind())) {
        LogTranslatedError(QStringLiteral("Invalid device"));
        return false;
    }
    const int index = video.FindDeviceInfoIndex(info);
    if (index < 0 || index >= video.GetTimelineCount()) {
        LogTranslatedError(QStringLiteral("Invalid device info"));
        return false;
    }
    const RecTimeline& timeline = video.GetTimeline(index);
    const int N = timeline.FrameSetCount();
    if (N == 0) {
        LogTranslatedError(QStringLiteral("No frames in video"));
        return false;
    }
    LogHub::LogCString("DDM Generating... ", false);
    DepthDistortionMap* map = FindOrMakeMap(info.Identifier());
    const RecFrameInfo& depthInfo = timeline.GetFrameSet(0)->depth.info;
    double h = 0.0, v = 0.0;
    depthInfo.GetAttribute("DEPTH_HORIZONTAL_FOV", &h);
    depthInfo.GetAttribute("DEPTH_VERTICAL_FOV", &v);
    const int W = GetResolutionX(depthInfo), H = GetResolutionY(depthInfo);
    if (map == nullptr || W <= 0 || H <= 0 || W > kMaxSide || H > kMaxSide) {
        LogTranslatedError(QStringLiteral("Invalid device info"));
        return false;
    }
    map->width = W;
    map->height = H;
    map->coefficients.assign(size_t(W) * size_t(H) * 3, 0.0f);

    const size_t pixels = size_t(W) * size_t(H);
    PixelQuadraticFit fit(W, H);
    std::vector<float> measured(pixels), difference(pixels);
    int used = 0;
    for (int i = 0; i < N; ++i) {
        const RecFrameSet& set = *timeline.GetFrameSet(i);
        if (!set.depth.HasData() || set.depth.bytes.size() < pixels * 2 || GetResolutionX(set.depth.info) != W ||
            GetResolutionY(set.depth.info) != H)
            continue;
        size_t nonZero = 0;
        for (size_t p = 0; p < pixels; ++p)
            nonZero += RawDepth(set.depth, p) != 0 ? 1 : 0;
        if (double(nonZero) < 0.8 * double(pixels))
            continue;
        float plane[4];
        FitViewPlane(set.depth, 0.0f, plane);
        const std::vector<float> ideal = PlaneDepths(W, H, float(h), float(v), plane, plane[3]);
        for (size_t p = 0; p < pixels; ++p) {
            // A pixel whose ray misses the plane has no true depth: no sample.
            const float z = ideal[p] > 0.0f ? float(RawDepth(set.depth, p)) : 0.0f;
            measured[p] = z;
            difference[p] = z != 0.0f ? z - ideal[p] : 0.0f;
        }
        fit.AddFrame(measured.data(), difference.data());
        ++used;
    }
    if (used == 0) {
        LogHub::LogCString("No frames with corners", false);
        return false;
    }
    fit.Solve(N - 1, *map);
    return SaveMap(*map, info.Identifier(), folder);
}
