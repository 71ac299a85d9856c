/*
 * Plays the camera side of IPhotoCameraImpl from in-memory tables. Tests fill the tables and
 * trigger reports, while the code under test calls the fill, list, get and set methods. A value
 * set through the interface is logged and becomes the current one, without a report being raised
 * for it. Two mutexes split the state: one guards the tables and logs, the other the callbacks, so
 * a callback may read or set values while it is being run.
 */
#pragma once

#include "Sources/Device/Canon/Settings/IPhotoCameraImpl.h"

#include <QThread>

#include <cstdint>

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
    // Passing no flag is allowed; the destructor then reports nothing.
    explicit FakePhotoCamera(std::shared_ptr<bool> callbacksLeftAtEnd = nullptr)
        : m_callbacksLeftAtEnd(std::move(callbacksLeftAtEnd))
    {
    }
    ~FakePhotoCamera() override
    {
        // The flag is shared with the test, which can therefore still read it after the camera is
        // gone. True means that at least one of the two callbacks was still set.
        if (m_callbacksLeftAtEnd)
            *m_callbacksLeftAtEnd = HasCallbacks();
    }

    void SetValueChangedCallback(ValueChangedCallback callback) override
    {
        // Reports hold the same mutex while they call out, so this waits for a running callback to
        // finish. Once it returns, the previous callback is no longer being executed.
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        m_valueCallback = std::move(callback);
    }
    void SetDescChangedCallback(DescChangedCallback callback) override
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        m_descCallback = std::move(callback);
    }

    void FillProfile() override {}
    void FillMode() override
    {
        // The four modes are fixed and replace any list the test had set for this property.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lists[ColorDeviceProperty::Mode] = {{QStringLiteral("P"), 0}, {QStringLiteral("Tv"), 1},
                                            {QStringLiteral("Av"), 2}, {QStringLiteral("M"), 3}};
    }
    std::uint64_t FillShutter(const ColorDevicePropertyDesc& d) override
    {
        // The descriptor's values become labelled entries: 60 and 125 give "1/60" and "1/125", and
        // the call returns 2.
        return Rebuild(ColorDeviceProperty::Shutter, d, "1/%1");
    }
    std::uint64_t FillAperture(const ColorDevicePropertyDesc& d) override
    {
        return Rebuild(ColorDeviceProperty::Aperture, d, "f/%1");
    }
    std::uint64_t FillWhiteBalance(const ColorDevicePropertyDesc& d) override
    {
        return Rebuild(ColorDeviceProperty::WhiteBalance, d, "WB %1");
    }
    std::uint64_t FillExposure(const ColorDevicePropertyDesc& d) override
    {
        return Rebuild(ColorDeviceProperty::Exposure, d, "%1 EV");
    }
    std::uint64_t FillIso(const ColorDevicePropertyDesc& d) override
    {
        return Rebuild(ColorDeviceProperty::Iso, d, "ISO %1");
    }
    void FillAutoFocus() override {}

    // The list getters return references into the table, not copies, so a later rebuild or SetList
    // changes what a kept reference shows.
    const PropertyValueList& ProfileList() const override { return List(ColorDeviceProperty::Profile); }
    const PropertyValueList& ModeList() const override { return List(ColorDeviceProperty::Mode); }
    const PropertyValueList& ShutterList() const override { return List(ColorDeviceProperty::Shutter); }
    const PropertyValueList& ApertureList() const override { return List(ColorDeviceProperty::Aperture); }
    const PropertyValueList& WhiteBalanceList() const override { return List(ColorDeviceProperty::WhiteBalance); }
    const PropertyValueList& ExposureList() const override { return List(ColorDeviceProperty::Exposure); }
    const PropertyValueList& IsoList() const override { return List(ColorDeviceProperty::Iso); }
    const PropertyValueList& AutoFocusList() const override { return List(ColorDeviceProperty::AutoFocus); }

    int GetProfile() override { return Current(ColorDeviceProperty::Profile); }
    int GetMode() override { return Current(ColorDeviceProperty::Mode); }
    int GetShutter() override { return Current(ColorDeviceProperty::Shutter); }
    int GetAperture() override { return Current(ColorDeviceProperty::Aperture); }
    int GetWhiteBalance() override { return Current(ColorDeviceProperty::WhiteBalance); }
    int GetExposure() override { return Current(ColorDeviceProperty::Exposure); }
    int GetIso() override { return Current(ColorDeviceProperty::Iso); }
    // Auto focus has no stored value: this answer is fixed and SetAutoFocus records nothing, so
    // SetCurrent has no effect on it.
    int GetAutoFocus() override { return 0; }

    // The setters pass the value on unchecked, so a value missing from the property's list is
    // accepted and logged too.
    void SetProfile(int value) override { Send(ColorDeviceProperty::Profile, value); }
    void SetMode(int value) override { Send(ColorDeviceProperty::Mode, value); }
    void SetShutter(int value) override { Send(ColorDeviceProperty::Shutter, value); }
    void SetAperture(int value) override { Send(ColorDeviceProperty::Aperture, value); }
    void SetWhiteBalance(int value) override { Send(ColorDeviceProperty::WhiteBalance, value); }
    void SetExposure(int value) override { Send(ColorDeviceProperty::Exposure, value); }
    void SetIso(int value) override { Send(ColorDeviceProperty::Iso, value); }
    void SetAutoFocus(int) override {}

    // Test side.
    void SetList(ColorDeviceProperty property, PropertyValueList items)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Replaces the list without noting a thread, so RebuildThreads shows just the rebuilds
        // that were asked for through the fill methods.
        m_lists[property] = std::move(items);
    }
    void SetCurrent(ColorDeviceProperty property, int value)
    {
        // Changes the current value without adding to the sent log, which lets a test prepare a
        // state and still see exactly what the code under test sent.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_current[property] = value;
    }
    std::vector<std::pair<ColorDeviceProperty, int>> Sent() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Returned by value, so the caller's copy stays stable while other threads go on sending.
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
        // The join makes the call synchronous: the callback runs on the worker, yet has returned
        // before this method does. A callback that waits for the calling thread would therefore
        // deadlock. Work it merely queues for that thread is still pending on return.
        std::thread([this, property, value] { ReportValue(property, value); }).join();
    }
    void ReportDescFromWorker(ColorDeviceProperty property, ColorDevicePropertyDesc desc)
    {
        std::thread([this, property, desc] { ReportDesc(property, desc); }).join();
    }

private:
    // Map entries stay where they are, so the reference outlives the lock.
    const PropertyValueList& List(ColorDeviceProperty property) const
    {
        // Static, so the reference handed out for a property without a list stays valid after the
        // call.
        static const PropertyValueList empty;
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_lists.find(property);
        return found == m_lists.end() ? empty : found->second;
    }
    void ReportValue(ColorDeviceProperty property, int value)
    {
        // Held during the call itself, so the callback must not set or clear callbacks on this
        // camera: the mutex is not recursive. With no callback set, the report is dropped.
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        if (m_valueCallback)
            m_valueCallback(property, value);
    }
    void ReportDesc(ColorDeviceProperty property, ColorDevicePropertyDesc desc)
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        if (m_descCallback)
            m_descCallback(property, std::move(desc));
    }
    bool HasCallbacks()
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        return m_valueCallback || m_descCallback;
    }
    int Current(ColorDeviceProperty property) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_current.find(property);
        // A property that was not set reads as 0, which cannot be told apart from a stored 0. For
        // the mode, that is also the value of "P".
        return found == m_current.end() ? 0 : found->second;
    }
    void Send(ColorDeviceProperty property, int value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Logged even if the value is unchanged: sending 3 twice leaves two entries. The log and
        // the current value change under one lock, so the two stay in step for readers.
        m_sent.push_back({property, value});
        m_current[property] = value;
    }
    // Shared by the five fill methods that take a descriptor. It builds a complete new list and
    // then swaps it in, so old entries do not linger. An empty descriptor leaves an empty list and
    // returns 0.
    std::uint64_t Rebuild(ColorDeviceProperty property, const ColorDevicePropertyDesc& desc, const char* format)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Records the caller's thread, so a test can check where the rebuild took place. The
        // pointers are meant for comparison; the thread behind one may have ended.
        m_rebuildThreads.push_back(QThread::currentThread());
        PropertyValueList items;
        for (std::int32_t value : desc.values)
            items.push_back({QString::fromLatin1(format).arg(value), value});
        m_lists[property] = std::move(items);
        return desc.values.size();
    }

    // Mutable because the const readers lock it as well. It guards the lists, the current values
    // and both logs.
    mutable std::mutex m_mutex;
    // Guards the two callbacks and nothing else. Using m_mutex for them would deadlock a callback
    // that calls a getter.
    std::mutex m_callbackMutex;
    ValueChangedCallback m_valueCallback;
    DescChangedCallback m_descCallback;
    std::map<ColorDeviceProperty, PropertyValueList> m_lists;
    std::map<ColorDeviceProperty, int> m_current;
    std::vector<std::pair<ColorDeviceProperty, int>> m_sent;
    std::vector<QThread*> m_rebuildThreads;
    std::shared_ptr<bool> m_callbacksLeftAtEnd;
};

} // namespace velmoratest
