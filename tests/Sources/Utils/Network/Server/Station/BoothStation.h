#pragma once

#include "Sources/Device/RealSense/Scene/CameraPath.h"

#include <QString>

#include <memory>
#include <string>

class Connection;
class INetworkListener;
class RecFileListener;

// A booth station's depth camera and recorder: a simulated R200 standing at
// this station's place before the fusion test scene, and the stream-file
// recorder the booth's server drives over the connection. Clips go to the
// video folder below the station's own home, so a clip the server never
// fetched stays on the station. Small frames keep the clips short.
class BoothStation
{
public:
    static constexpr int kFrameWidth = 320;
    static constexpr int kFrameHeight = 240;

    // Installs the camera and the sizes the recorder asks of it; false when
    // the settings cannot take them.
    static bool InstallCamera(const std::string& serial, const simscene::Pose& pose);
    // "yaw,distance,tilt" (degrees, metres, degrees) as the pose of a
    // camera looking at the scene's centre; false for anything else.
    static bool ParseView(const QString& text, simscene::Pose& pose);

    // Registers the recorder and a listener that prints what the server
    // asks of the station with the connection in the process's holder.
    explicit BoothStation(const std::shared_ptr<Connection>& link);
    ~BoothStation();

private:
    std::unique_ptr<RecFileListener> m_recorder;
    std::shared_ptr<INetworkListener> m_echo;
};
