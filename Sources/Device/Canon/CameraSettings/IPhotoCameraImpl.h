#pragma once

#include "Sources/Device/IColorDeviceProperties.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <mutex>
#include <vector>

// One entry of a setting's list: the text shown and the camera's raw value
// (an int).
struct PhotoCameraItem
{
    QString text;
    QVariant value;
};
using PhotoCameraItemList = std::vector<PhotoCameraItem>;

// The settings of one photo camera: per property its list of allowed items,
// the camera's current raw value (0 when it has none) and the way to send a
// new one. The camera reports new values and new allowed lists on its own
// threads through the two callbacks, which this base keeps under a lock so
// that removing one waits for a report in progress.
class IPhotoCameraImpl
{
public:
    using ValueCallback = std::function<void(ColorDeviceProperty, int)>;
    using DescCallback = std::function<void(ColorDeviceProperty, const ColorDevicePropertyDesc&)>;

    virtual ~IPhotoCameraImpl() = default;

    virtual PhotoCameraItemList GetProfileList() const = 0;
    virtual PhotoCameraItemList GetModeList() const = 0;
    virtual PhotoCameraItemList GetShutterList() const = 0;
    virtual PhotoCameraItemList GetApertureList() const = 0;
    virtual PhotoCameraItemList GetWhiteBalanceList() const = 0;
    virtual PhotoCameraItemList GetExposureList() const = 0;
    virtual PhotoCameraItemList GetIsoList() const = 0;
    virtual PhotoCameraItemList GetAutoFocusList() const = 0;

    virtual int GetProfile() const = 0;
    virtual int GetMode() const = 0;
    virtual int GetShutter() const = 0;
    virtual int GetAperture() const = 0;
    virtual int GetWhiteBalance() const = 0;
    virtual int GetExposure() const = 0;
    virtual int GetIso() const = 0;
    // Auto focus is never read from the camera.
    virtual int GetAutoFocus() const { return 0; }

    virtual void SetProfile(int value) = 0;
    virtual void SetMode(int value) = 0;
    virtual void SetShutter(int value) = 0;
    virtual void SetAperture(int value) = 0;
    virtual void SetWhiteBalance(int value) = 0;
    virtual void SetExposure(int value) = 0;
    virtual void SetIso(int value) = 0;
    // Auto focus is never sent to the camera.
    virtual void SetAutoFocus(int) {}

    // Rebuild a list from the allowed values, each with its display text.
    virtual void SetShutterDesc(const ColorDevicePropertyDesc& desc) = 0;
    virtual void SetApertureDesc(const ColorDevicePropertyDesc& desc) = 0;
    virtual void SetWhiteBalanceDesc(const ColorDevicePropertyDesc& desc) = 0;
    virtual void SetExposureDesc(const ColorDevicePropertyDesc& desc) = 0;
    virtual void SetIsoDesc(const ColorDevicePropertyDesc& desc) = 0;

    // Fills the mode list from the camera's mode table.
    virtual void BuildModeList() = 0;

    // An empty function removes the callback; once this returns, the old
    // callback is not running and is never called again.
    void SetValueCallback(ValueCallback callback);
    void SetDescCallback(DescCallback callback);

protected:
    // For implementations, on any thread: hand a report to the callback.
    void ReportValue(ColorDeviceProperty property, int value);
    void ReportDesc(ColorDeviceProperty property, const ColorDevicePropertyDesc& desc);
    // Either callback is set.
    bool HasCallbacks();

private:
    // Held while a callback runs, so a removal waits for a report in
    // progress; callbacks never come back into this object.
    std::mutex m_callbackMutex;
    ValueCallback m_valueCallback;
    DescCallback m_descCallback;
};
