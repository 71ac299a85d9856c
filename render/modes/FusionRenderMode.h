#pragma once

#include "render/modes/RenderMode.h"

// The picture depth fusion renders of its growing volume, from the fusion
// feeder's texture (render mode 8). GUI thread only.
class FusionRenderMode : public RenderMode
{
public:
    using RenderMode::RenderMode;

    // The single column with one fusion view.
    void Init() override;
};
