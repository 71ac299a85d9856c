#pragma once

// A view-mode id: the int that names a screen in every navigation request
// (0..38; 0 is the main mode, 15 3D View, 16 3D Model, 17 3Z Orov).
using ViewType = int;

// The highest view-mode id a screen can have.
inline constexpr int kLastViewModeId = 38;
