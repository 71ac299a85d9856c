#pragma once

// The ids by which the studio's component table and view-mode manager name
// the screens the road tests walk through.
namespace studioids {

constexpr int kBrowserComponent = 10;
constexpr int kShowMeshComponent = 12;
constexpr int kVideoComponent = 16;
constexpr int kEditorComponent = 17;
constexpr int kPlayerComponent = 18;
constexpr int kCropComponent = 19;

constexpr int kMeshResultViewMode = 8;
constexpr int kVideoMode = 10;
constexpr int kEditorMode = 11;
constexpr int kPlayerMode = 12;
constexpr int kCropMode = 13;
constexpr int kReopenedPlayerMode = 34;
constexpr int kBrowserMode = 35;

} // namespace studioids
