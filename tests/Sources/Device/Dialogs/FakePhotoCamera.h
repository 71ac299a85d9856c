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

    PhotoCameraItemList GetProfileList() const override { return List(ColorDevicePropertyProfile); }
    PhotoCameraItemList GetModeList() const override { return List(ColorDevicePropertyMode); }
    PhotoCameraItemList GetShutterList() const override { return List(ColorDevicePropertyShutter); }
    PhotoCameraItemList GetApertureList() const override { return List(ColorDevicePropertyAperture); }
    PhotoCameraItemList GetWhiteBalanceList() const override { return List(ColorDevicePropertyWhiteBalance); }
    PhotoCameraItemList GetExposureList() const override { return List(ColorDevicePropertyExposure); }
    PhotoCameraItemList GetIsoList() const override { return List(ColorDevicePropertyIso); }
    PhotoCameraItemList GetAutoFocusList() const override { return List(ColorDevicePropertyAutoFocus); }

    int GetProfile() const override { return Current(ColorDevicePropertyProfile); }
    int GetMode() const override { return Current(ColorDevicePropertyMode); }
    int GetShutter() const override { return Current(ColorDevicePropertyShutter); }
    int GetAperture() const override { return Current(ColorDevicePropertyAperture); }
    int GetWhiteBalance() const override { return Current(ColorDevicePropertyWhiteBalance); }
    int GetExposure() const override { return Current(ColorDevicePropertyExposure); }
    int GetIso() const override { return Current(ColorDevicePropertyIso); }

    void SetProfile(int value) override { Send(ColorDevicePropertyProfile, value); }
    void SetMode(int value) override { Send(ColorDevicePropertyMode, value); }
    void SetShutter(int value) override { Send(ColorDevicePropertyShutter, value); }
    void SetAperture(int value) override { Send(ColorDevicePropertyAperture, value); }
    void SetWhiteBalance(int value) override { Send(ColorDevicePropertyWhiteBalance, value); }
    void SetExposure(int value) override { Send(ColorDevicePropertyExposure, value); }
    void SetIso(int value) override { Send(ColorDevicePropertyIso, value); }

    void SetShutterDesc(const ColorDevicePropertyDesc& d) override { Rebuild(ColorDevicePropertyShutter, d, "1/%1"); }
    void SetApertureDesc(const ColorDevicePropertyDesc& d) override { Rebuild(ColorDevicePropertyAperture, d, "f/%1"); }
    void SetWhiteBalanceDesc(const ColorDevicePropertyDesc& d) override
    {
        Rebuild(ColorDevicePropertyWhiteBalance, d, "WB %1");
    }
    void SetExposureDesc(const ColorDevicePropertyDesc& d) override { Rebuild(ColorDevicePropertyExposure, d, "%1 EV"); }
    void SetIsoDesc(const ColorDevicePropertyDesc& d) override { Rebuild(ColorDevicePropertyIso, d, "ISO %1"); }

    void BuildModeList() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lists[ColorDevicePropertyMode] = {{QStringLiteral("P"), 0}, {QStringLiteral("Tv"), 1},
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
        for (std::int32_t value : desc.allowed)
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
