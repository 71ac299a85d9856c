#pragma once

#include "render/modes/RenderMode.h"

// Hands the render widget to the image-processing engine for the 3D View
// editing screens: the engine's first panel becomes the active one and the
// engine draws the photo itself (render mode 14). Its own panel and the
// overlay are left alone. GUI thread only.
class ImageProcMode : public RenderMode
{
public:
    using RenderMode::RenderMode;

    void Init() override {}
    void Activate() override;
    void Deactivate() override {}
};
