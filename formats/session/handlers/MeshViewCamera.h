#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace orbsession {

// The mesh view's camera: a position-like vector and three further values.
struct MeshViewCameraState
{
    float vector[3] = {0.0f, 0.0f, 0.0f};
    float values[3] = {0.0f, 0.0f, 0.0f};
};

// The screen side installs this: it fills the state and answers true while
// the mesh view has a camera. Called on the GUI thread only.
using MeshViewCameraProvider = std::function<bool(MeshViewCameraState&)>;
void SetMeshViewCameraProvider(MeshViewCameraProvider provider);

// Asks the provider on the GUI thread (blocking a worker until it answers);
// false without a provider or a camera.
bool GetMeshViewCameraState(MeshViewCameraState& state);

// The session's view state: the six floats as 32-bit words, or three zero
// words when the mesh view has no camera.
std::vector<int32_t> CaptureMeshViewState();

} // namespace orbsession
