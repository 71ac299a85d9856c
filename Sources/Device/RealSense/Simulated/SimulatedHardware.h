#pragma once

#include "Sources/Device/RealSense/Simulated/HardwareDescription.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace simrs {

// One call that reached a simulated camera, kept so tests can see exactly
// what was sent: the camera's serial (empty for library-level calls such as
// "DSCreate"), the operation, its property or option number and its values.
struct SentValue
{
    QString serial;
    QString call;
    int id = 0;
    std::vector<double> values;
};

// The process-wide desk of simulated cameras every stand-in library reaches:
// the installed description plus each camera's live state (property values,
// automatic-mode flags, stereo depth-control record) and the log of sent
// values. All members lock; any thread may call.
class SimulatedHardware
{
public:
    // The settings key whose text names the studio's description file; empty
    // or missing means BuiltInHardware().
    static const char* const kHardwareFileSetting; // "VexaIntelSettings/SimulatedHardwareFile"

    // Created on first use from the file the setting names; a file that
    // cannot be read or parsed is logged and the built-in desk is used.
    static SimulatedHardware& Instance();

    SimulatedHardware();

    // Replaces the desk: every camera back to its defaults, log emptied.
    void Install(const HardwareDescription& description);
    // Install from a JSON file; false with a reason, the desk unchanged.
    bool InstallFile(const QString& path, QString& error);

    std::shared_ptr<const HardwareDescription> Description() const;
    int CameraCount() const;
    // Index of the camera with this serial, -1 when there is none.
    int IndexOf(const QString& serial) const;
    // Index of the first camera of a model, -1 when there is none.
    int FirstOfModel(int modelCode) const;

    // Property calls of one camera (by index); status 0 on success. A
    // scripted refusal answers -2 and changes nothing.
    int SetProperty(int camera, int property, float value);
    int SetPropertyAuto(int camera, int property, int flag);
    // False when the camera never had the property set and has no range
    // default for it.
    bool QueryProperty(int camera, int property, float& value) const;
    bool QueryPropertyAuto(int camera, int property, int& flag) const;
    // False (record untouched) when the camera has no range for it.
    bool QueryPropertyRange(int camera, int property, PropertyRange& range) const;

    // The stereo matcher's record of one camera; a scripted refusal keeps the
    // old one and answers false.
    bool SetDepthControl(int camera, const DepthControlRecord& record);
    bool GetDepthControl(int camera, DepthControlRecord& record) const;

    void Record(const SentValue& value);
    std::vector<SentValue> Sent() const;
    // Calls of one operation name, in order.
    std::vector<SentValue> SentCalls(const QString& call) const;
    void ClearSent();

private:
    struct CameraState
    {
        std::map<int, float> values;
        std::map<int, int> autos;
        DepthControlRecord depthControl{};
    };

    bool ValidCamera(int camera) const;
    bool Refuses(int camera, int property) const;

    mutable std::mutex m_mutex;
    std::shared_ptr<const HardwareDescription> m_description;
    std::vector<CameraState> m_states;
    std::vector<SentValue> m_sent;
};

} // namespace simrs
