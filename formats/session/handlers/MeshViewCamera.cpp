/*
 * Keeps one process-wide camera provider behind a mutex and turns its answer into the words a
 * session stores. A capture on the GUI thread calls the provider directly; one on a worker blocks
 * until the GUI thread has answered.
 */
#include "formats/session/handlers/MeshViewCamera.h"

#include "Sources/Utils/Threads/QueuedCall.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <cstring>
#include <mutex>

namespace orbsession {

namespace {

std::mutex g_providerMutex;
MeshViewCameraProvider g_provider;

int32_t Word(float value)
{
    int32_t word = 0;
    // Copies the bit pattern, not the number: 1.0f becomes 0x3F800000.
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

} // namespace

void SetMeshViewCameraProvider(MeshViewCameraProvider provider)
{
    std::lock_guard<std::mutex> lock(g_providerMutex);
    g_provider = std::move(provider);
}

bool GetMeshViewCameraState(MeshViewCameraState& state)
{
    // Called through a copy so that the mutex is free while the provider runs.
    MeshViewCameraProvider provider;
    {
        std::lock_guard<std::mutex> lock(g_providerMutex);
        provider = g_provider;
    }
    if (!provider)
        return false;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return provider(state);
    // Screens live on the GUI thread: the save task waits for its answer.
    bool answered = false;
    // A separate state keeps the caller's unchanged when the provider answers false.
    MeshViewCameraState asked;
    vexathread::CallBlocking(app, [&] { answered = provider(asked); });
    if (answered)
        state = asked;
    return answered;
}

std::vector<int32_t> CaptureMeshViewState()
{
    MeshViewCameraState state;
    if (!GetMeshViewCameraState(state))
        return {0, 0, 0};
    return {Word(state.vector[0]), Word(state.vector[1]), Word(state.vector[2]),
            Word(state.values[0]), Word(state.values[1]), Word(state.values[2])};
}

} // namespace orbsession
