#pragma once

#include <functional>

class QColor;
class QImage;

namespace orbsession {

// Takes the mesh view's picture for a session's stored preview: a 512-pixel
// square on the background, plain or untextured; a null image while the
// view shows no mesh. The renderer lives above the session files, so it
// installs the taker when it builds its render modes.
using MeshScreenshotTaker = std::function<void(QImage& image, bool untextured, const QColor& background)>;
void SetMeshScreenshotTaker(MeshScreenshotTaker taker);

// The installed taker's picture; a null image without one (no renderer, so
// no mesh view to take) and off the GUI thread (no drawing there).
void TakeMeshScreenshot(QImage& image, bool untextured, const QColor& background);

} // namespace orbsession
