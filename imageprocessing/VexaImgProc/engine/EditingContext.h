#pragma once

namespace VexaImgProc {

class ImgProcLib;

// Editing modes of the viewer.
enum EditingMode : int
{
    ModeReset = 0,
    ModeCrop = 1,
    ModeEditor = 2,
    ModeShow = 3,
    ModeZoomingIn = 4,
    ModeZoomingOut = 5,
    ModeZoomed = 6,
};

// Which editing mode the viewer is in, the preview flags that go with it,
// and the transitions that drive the preview renderer (zoom in and out on
// the show screen, a fresh preview on every other change). GUI thread.
class EditingContext
{
public:
    explicit EditingContext(ImgProcLib* engine);

    // Moves to mode k; k = 4 (zoom in) is refused while zooming in is not
    // allowed. Announces zoom changes through the engine's signaler.
    void HandleZoomAction(int k);

    int Mode() const { return m_mode; }
    bool ProcessColors() const { return m_processColors; }
    bool ShaderSharpening() const { return m_shaderSharpening; }
    bool ShowMaskLayer() const { return m_showMaskLayer; }
    bool ZoomInAllowed() const { return m_zoomInAllowed; }
    void SetZoomInAllowed(bool allowed) { m_zoomInAllowed = allowed; }

private:
    void SetFlags(int k);

    ImgProcLib* m_engine;
    int m_mode = ModeReset;
    bool m_processColors = false;
    bool m_shaderSharpening = false;
    bool m_showMaskLayer = false;
    bool m_zoomInAllowed = false;
};

} // namespace VexaImgProc
