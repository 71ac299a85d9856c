#pragma once

#include "Sources/Utils/Tasks/AsyncJobs/IAsyncJobListener.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <thread>

namespace vimage {
class IImage;
class IImageAction;
} // namespace vimage

// Loads a list of photos on a thread of its own into the image-processing
// engine's caches: each photo is checked against the layout of the first,
// passed through an image action and added; at the end the turning direction
// of the series is measured. Progress and the outcome go to a weakly held
// listener on the job thread. One job at a time: Start waits for the
// previous job. Start and destruction belong to the owner's thread.
class AsyncJobRunner
{
public:
    AsyncJobRunner();
    ~AsyncJobRunner();
    AsyncJobRunner(const AsyncJobRunner&) = delete;
    AsyncJobRunner& operator=(const AsyncJobRunner&) = delete;

    // Joins the previous job, then starts a new one over a copy of the list.
    void Start(const QStringList& paths, std::shared_ptr<vimage::IImageAction> action);
    void SetListener(std::weak_ptr<IAsyncJobListener> listener);

    // The photo decoded with its channels kept; empty unless it opens,
    // decodes and has 3 or 4 bytes per pixel.
    static std::shared_ptr<vimage::IImage> OpenColorImage(const QString& path);
    // Whether the photo has an alpha channel; failed tells that it cannot be
    // loaded (then the answer is false).
    static bool ImageHasAlpha(const QString& path, bool& failed);
    // Passes the fraction to the listener when it is still alive.
    void NotifyProgress(float fraction);

private:
    static void Job(AsyncJobRunner* runner, QStringList paths, std::shared_ptr<vimage::IImageAction> action);
    // On failure the engine is reset first; the listener then learns the
    // outcome with the rotation result.
    void NotifyFinished(bool failed);
    std::shared_ptr<IAsyncJobListener> Listener();

    std::unique_ptr<std::thread> m_thread;
    bool m_result = true;
    std::mutex m_listenerLock;
    std::weak_ptr<IAsyncJobListener> m_listener;
};
