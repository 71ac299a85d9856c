#pragma once

// Shared pieces of the sensor calibration suites: the rig's 9 x 6 board, log
// capture, and the comparison of measured points with the rig's truth.

#include "tests/support/calibration/RecordingRig.h"

#include "Sources/Calibration/Math/CalibrationMath.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <Eigen/Core>

#include <mutex>
#include <string>
#include <vector>

namespace sensortest {

// 9 x 6 inner corners, 25 mm squares.
inline calibrig::BoardTexture Board9x6() { return calibrig::ChessboardTexture(cv::Size(9, 6), 0.025, 100, 40); }

// The log hub keeps its listeners for the whole run: one process-wide sink.
class LogCapture
{
public:
    static LogCapture& Instance()
    {
        static LogCapture capture;
        return capture;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
    }
    bool Contains(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& line : m_lines) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    LogCapture() { LogHub::AddLogListener(&LogCapture::OnLine); }
    static void OnLine(const QString& text, bool)
    {
        LogCapture& self = Instance();
        std::lock_guard<std::mutex> lock(self.m_mutex);
        self.m_lines.push_back(text.toStdString());
    }
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// A cloud point of a recording (normalised depth) in the rig's depth-camera
// frame, metres.
inline Eigen::Vector3d CloudPointInCamera(const calib::Vec3& p, const calibrig::RecordingSetup& setup)
{
    return calibrig::FovPointFromCamera(Eigen::Vector3d(p.x, p.y, p.z) * setup.maxDepth / 1000.0);
}

} // namespace sensortest
