#pragma once

#include "Sources/Device/IColorDeviceObservable.h"

#include <cstdint>
#include <memory>

class CanonCalibration;

// An observable of a photo camera for an observer of type T: only the
// shutdown is forwarded, and only while the observer still lives.
template <class T>
class CanonShutdownObservable : public IColorDeviceObservable
{
public:
    explicit CanonShutdownObservable(std::weak_ptr<T> observer) : m_observer(std::move(observer)) {}
    void OnShutdown() override { std::shared_ptr<T> alive = m_observer.lock(); }

protected:
    std::weak_ptr<T> m_observer;
};

// Forwards a taken picture to its observer; the focal values are not needed.
template <class T>
class CanonPictureObservable : public CanonShutdownObservable<T>
{
public:
    using CanonShutdownObservable<T>::CanonShutdownObservable;
    void OnPictureTaken(const uint8_t* jpeg, int size, int width, int height, double, double) override
    {
        if (std::shared_ptr<T> observer = this->m_observer.lock())
            observer->OnPicture(jpeg, size, width, height);
    }
};

// Receives the Canon pictures of a calibration run. Always owned by a shared
// pointer, so that the observable it gives the camera can outlive it safely.
class PictureObserver : public std::enable_shared_from_this<PictureObserver>
{
public:
    explicit PictureObserver(CanonCalibration* owner) : m_owner(owner) {}
    // Makes the observable handed to the camera, releasing an earlier one.
    void CreateObservable();
    std::shared_ptr<CanonPictureObservable<PictureObserver>> Observable() const { return m_observable; }
    // On the camera's thread.
    void OnPicture(const void* bytes, int64_t count, int width, int height);

private:
    std::shared_ptr<CanonPictureObservable<PictureObserver>> m_observable;
    CanonCalibration* m_owner;
};
