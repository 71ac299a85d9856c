#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <memory>

// Every function may be called from any thread: the rendering is handed to
// the GUI thread, which owns the render context, and the caller waits for
// it (a GUI-thread caller renders at once). A worker must call them only
// while the GUI thread's event loop runs.

// The mesh view at width x height over the background: the mesh mode's
// plain screenshot, or its screenshot textured and wireframed. Null when a side is not
// positive or the render widget shows anything but the mesh mode; nothing
// is handed to the GUI thread then.
QImage RenderMeshImage(int width, int height, bool plain, const QColor& background);
// 1280 x 960.
QImage RenderMeshPreview(bool plain, const QColor& background);
// 512 x 512.
QImage RenderMeshThumbnail(bool plain, const QColor& background);

// Composes the named screenshot composition and saves it to the file;
// false (no file written) for an unknown composition or a failed save.
bool TakeScreenshot(const QString& path, const QString& compositionName);
// The named composition in a new image owned by the caller; the image is
// null when composing failed.
std::unique_ptr<QImage> GrabScreenshotImage(const QString& compositionName);
// The mesh mode's screenshot at width x height over the background (red,
// green, blue, alpha, each 0..1) with the four scene switches, whatever
// render mode is shown, saved in the format of the file name's suffix.
// True when the file was written whole; a failed save leaves no file.
bool SaveMeshImage(const QString& path, int width, int height, const float background[4], bool textured,
                   bool wireframe, bool lighted, bool solid);
