#pragma once

// Gives the mesh result behaviours what the render system shows: the
// upload preview (the mesh view at 1280 x 960 on white), the camera state
// sent with an upload, and the mesh view's camera a session saves (its
// target, distance and the two orbit angles). Installing again replaces
// the hooks.
void InstallMeshResultRenderHooks();
