#pragma once

#include <mutex>
#include <string>

// The device choice of the process: the identifiers of the preferred colour
// and depth devices, both empty at start. The device chooser sets them, the
// registry reads them in its searches and empties them when it ends. Any
// thread.
class PreferredDeviceIds
{
public:
    static PreferredDeviceIds& Instance();

    std::string GetPreferredColorId() const;
    std::string GetPreferredDepthId() const;
    void SetPreferredColorId(const std::string& identifier);
    void SetPreferredDepthId(const std::string& identifier);
    void Clear();
    // One of the two is still empty.
    bool IsChoiceOpen() const;

private:
    PreferredDeviceIds() = default;

    mutable std::mutex m_mutex;
    std::string m_colorId;
    std::string m_depthId;
};
