#pragma once

class QGridLayout;
class QLayout;
class RenderSystem;

namespace liveview {

// The steps both live views share, over the render record as it is when
// called: an uninitialised record makes each of them do nothing.

// Binds every registered capture device to the device feeder.
void BindAllDevices(RenderSystem& render);
// Puts the render widget at row 0, column 0 of the layout (none: nothing).
void AddRenderWidget(RenderSystem& render, QGridLayout* layout);
// Takes the render widget out of the layout; it stays hidden without a parent.
void RemoveRenderWidget(RenderSystem& render, QLayout* layout);
// Every device unbound, the views of both sensor modes dropped and the
// sensor mode's device cleared.
void UnbindAndClearSensorViews(RenderSystem& render);
void SwitchRenderMode(RenderSystem& render, int index);
void ClearOverlay(RenderSystem& render);

} // namespace liveview
