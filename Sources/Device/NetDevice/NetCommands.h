#pragma once

#include <atomic>
#include <string>

// The commands the remote depth devices share, each sent under the
// connection holder's lock and skipped without a connection.
namespace netdevice {

// SetEmitterEnable or SetEmitterDisable when `enabled` differs from
// `current`; `current` takes the value either way.
void ChangeEmitterEnabled(std::atomic<bool>& current, bool enabled, const std::string& serial);
// AllowUseEmitter or DisallowUseEmitter, the same way.
void ChangeEmitterAllowed(std::atomic<bool>& current, bool allowed, const std::string& serial);
// The start or stop command of stream type 1, 2, 3 or 5; false, nothing
// sent, without a connection or for another type.
bool SendStreamCommand(int streamType, bool start, const std::string& serial);

// The stream-on flags of a remote depth device (infrared, colour, depth and,
// when it has one, point cloud). Start and Stop send the stream's command
// and the flag follows only when a connection took it.
class StreamSwitches
{
public:
    explicit StreamSwitches(bool hasPointCloud)
        : m_hasPointCloud(hasPointCloud)
    {
    }
    void Start(int streamType, const std::string& serial);
    void Stop(int streamType, const std::string& serial);
    bool IsOn(int streamType) const;
    // Without a command (the device opening).
    void Set(int streamType, bool on);

private:
    std::atomic<bool>* Flag(int streamType);
    const std::atomic<bool>* Flag(int streamType) const { return const_cast<StreamSwitches*>(this)->Flag(streamType); }

    const bool m_hasPointCloud;
    std::atomic<bool> m_infrared{false};
    std::atomic<bool> m_colour{false};
    std::atomic<bool> m_depth{false};
    std::atomic<bool> m_pointCloud{false};
};

} // namespace netdevice
