#pragma once

#include "Sources/Device/RecFrameInfo.h"

#include <cstdint>
#include <mutex>
#include <vector>

class IRecDevice;
struct ComplexFrame;

// One stream's latest picture: its bytes, the info that says how to read
// them, and the listeners told on the producing thread when a new picture
// has been stored. The frame never queues: a picture arriving while the
// frame is busy (a reader copying, a listener being added, listeners of the
// previous picture still running) is dropped, so producers never wait.
//
// Listeners run with the frame locked: they may read Data() and Info()
// directly, must return quickly, and must not call AddListener,
// RemoveListener, ClearListeners, CopyData or SetFormat on the same frame.
class RecFrame
{
public:
    class INewDataListener
    {
    public:
        virtual ~INewDataListener() = default;
        virtual void OnNewData(RecFrame* frame) = 0;
        // The camera owning the frame has taken a picture.
        virtual void OnPictureTaken() {}
        // The stream feeding the frame has stopped; nothing by default.
        virtual void OnStreamStopped() {}
    };

    RecFrame() = default;
    ~RecFrame() = default;
    RecFrame(const RecFrame&) = delete;
    RecFrame& operator=(const RecFrame&) = delete;

    // The owner, a copy of the info, and an empty buffer.
    void SetFormat(IRecDevice* owner, const RecFrameInfo& info);
    // Stores the picture and tells the listeners, unless the frame is busy:
    // then the picture is dropped and nobody is told. Returns whether it was
    // stored.
    bool SetData(const void* bytes, int length);
    // A buffer of `length` bytes for a producer that writes its pictures in
    // place: no lock is taken and no listener is told. Only for producers
    // whose readers copy between pictures (a recorded stream's readers copy
    // inside its combined-frame listeners or after a seek returned).
    std::uint8_t* PrepareInPlace(int length);
    // Stores the picture without telling the listeners, waiting for a
    // running delivery: for producers that hand out pictures on demand.
    void ReplaceData(const void* bytes, int length);
    // The listeners' OnPictureTaken, unless the frame is busy.
    bool NotifyPictureTaken();
    // Replaces out with a copy of the picture's bytes (waits for a running
    // delivery).
    void CopyData(std::vector<std::uint8_t>& out);

    // No duplicate test: a listener added twice is called twice.
    void AddListener(INewDataListener* listener);
    // Removes every entry of the listener.
    void RemoveListener(INewDataListener* listener);
    void ClearListeners();
    std::size_t ListenerCount();

    // For listeners inside OnNewData and for the owner between pictures.
    const std::vector<std::uint8_t>& Data() const { return m_data; }
    const RecFrameInfo& Info() const { return m_info; }
    IRecDevice* Owner() const { return m_owner; }

private:
    std::vector<std::uint8_t> m_data;
    RecFrameInfo m_info;
    IRecDevice* m_owner = nullptr;
    std::vector<INewDataListener*> m_listeners;
    std::mutex m_mutex;
};

// The combined colour/depth record of one Intel sample, built by the Intel
// camera; complex-frame listeners receive it on the sensor thread.
class IComplexFrameListener
{
public:
    virtual void OnComplexFrame(const ComplexFrame* frame) = 0;

protected:
    ~IComplexFrameListener() = default;
};
