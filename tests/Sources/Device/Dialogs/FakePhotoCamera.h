#pragma once

#include "Sources/Device/Canon/CameraSettings/IPhotoCameraImpl.h"

#include <QThread>

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace velmoratest {

// A photo camera's settings held in tables: lists and current values per
// property, every value sent recorded in order, and the threads on which
// the lists were rebuilt. Reports come from a worker thread, as a camera's
// do. `callbacksLeftAtEnd` tells whether callbacks were still set when it
// was destroyed.
class FakePhotoCamera : public IPhotoCameraImpl
{
public:
    explicit FakePhotoCamera(std::shared_ptr<bool> callbacksLeftAtEnd = nullptr)
        : m_callbacksLeftAtEnd(std::move(callbacksLeftAtEnd))
    {
    }
    ~FakePhotoCamera() override
    {
        if (m_callbacksLeftAtEnd)
            *m_callbacksLeftAtEnd = HasCallbacks();
    }

    PhotoCameraItemList GetProfileList() const override { return List(ColorDeviceProperty::Profile); }
    PhotoCameraItemList GetModeList() const override { return List(ColorDeviceProperty::Mode); }
    PhotoCameraItemList GetShutterList() const override { return List(ColorDeviceProperty::Shutter); }
    PhotoCameraItemList GetApertureList() const override { return List(ColorDeviceProperty::Aperture); }
    PhotoCameraItemList GetWhiteBalanceList() const override { return List(ColorDeviceProperty::WhiteBalance); }
    PhotoCameraItemList GetExposureList() const override { return List(ColorDeviceProperty::Exposure); }
    PhotoCameraItemList GetIsoList() const override { return List(ColorDeviceProperty::Iso); }
    PhotoCameraItemList GetAutoFocusList() const override { return List(ColorDeviceProperty::AutoFocus); }

    int GetProfile() const override { return Current(ColorDeviceProperty::Profile); }
    int GetMode() const override { return Current(ColorDeviceProperty::Mode); }
    int GetShutter() const override { return Current(ColorDeviceProperty::Shutter); }
    int GetAperture() const override { return Current(ColorDeviceProperty::Aperture); }
    int GetWhiteBalance() const override { return Current(ColorDeviceProperty::WhiteBalance); }
    int GetExposure() const override { return Current(ColorDeviceProperty::Exposure); }
    int GetIso() const override { return Current(ColorDeviceProperty::Iso); }

    void SetProfile(int value) override { Send(ColorDeviceProperty::Profile, value); }
    void SetMode(int value) override { Send(ColorDeviceProperty::Mode, value); }
    void SetShutter(int value) override { Send(ColorDeviceProperty::Shutter, value); }
    void SetAperture(int value) override { Send(ColorDeviceProperty::Aperture, value); }
    void SetWhiteBalance(int value) override { Send(ColorDeviceProperty::WhiteBalance, value); }
    void SetExposure(int value) override { Send(ColorDeviceProperty::Exposure, value); }
    void SetIso(int value) override { Send(ColorDeviceProperty::Iso, value); }

    void SetShutterDesc(const ColorDevicePropertyDesc& d) override { Rebuild(ColorDeviceProperty::Shutter, d, "1/%1"); }
    void SetApertureDesc(const ColorDevicePropertyDesc& d) override { Rebuild(ColorDeviceProperty::Aperture, d, "f/%1"); }
    void SetWhiteBalanceDesc(const ColorDevicePropertyDesc& d) override
    {
        Rebuild(ColorDeviceProperty::WhiteBalance, d, "WB %1");
    }
    void SetExposureDesc(const ColorDevicePropertyDesc& d) override { Rebuild(ColorDeviceProperty::Exposure, d, "%1 EV"); }
    void SetIsoDesc(const ColorDevicePropertyDesc& d) override { Rebuild(ColorDeviceProperty::Iso, d, "ISO %1"); }

    void BuildModeList() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lists[ColorDeviceProperty::Mode] = {{QStringLiteral("P"), 0}, {QStringLiteral("Tv"), 1},
                                            {QStringLiteral("Av"), 2}, {QStringLiteral("M"), 3}};
    }

    // Test side.
    void SetList(ColorDeviceProperty property, PhotoCameraItemList items)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lists[property] = std::move(items);
    }
    void SetCurrent(ColorDeviceProperty property, int value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_current[property] = value;
    }
    std::vector<std::pair<ColorDeviceProperty, int>> Sent() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sent;
    }
    std::vector<QThread*> RebuildThreads() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_rebuildThreads;
    }
    // The camera reports from a thread of its own.
    void ReportValueFromWorker(ColorDeviceProperty property, int value)
    {
        std::thread([this, property, value] { ReportValue(property, value); }).join();
    }
    void ReportDescFromWorker(ColorDeviceProperty property, ColorDevicePropertyDesc desc)
    {
        std::thread([this, property, desc] { ReportDesc(property, desc); }).join();
    }

private:
    PhotoCameraItemList List(ColorDeviceProperty property) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_lists.find(property);
        return found == m_lists.end() ? PhotoCameraItemList() : found->second;
    }
    int Current(ColorDeviceProperty property) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_current.find(property);
        return found == m_current.end() ? 0 : found->second;
    }
    void Send(ColorDeviceProperty property, int value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sent.push_back({property, value});
        m_current[property] = value;
    }
    void Rebuild(ColorDeviceProperty property, const ColorDevicePropertyDesc& desc, const char* format)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_rebuildThreads.push_back(QThread::currentThread());
        PhotoCameraItemList items;
        for (std::int32_t value : desc.values)
            items.push_back({QString::fromLatin1(format).arg(value), value});
        m_lists[property] = std::move(items);
    }

    mutable std::mutex m_mutex;
    std::map<ColorDeviceProperty, PhotoCameraItemList> m_lists;
    std::map<ColorDeviceProperty, int> m_current;
    std::vector<std::pair<ColorDeviceProperty, int>> m_sent;
    std::vector<QThread*> m_rebuildThreads;
    std::shared_ptr<bool> m_callbacksLeftAtEnd;
};

} // namespace velmoratest
