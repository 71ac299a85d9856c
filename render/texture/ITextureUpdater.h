#pragma once

#include <memory>

class IRecDevice;

// What a feeder tells the views when a texture it feeds was created again.
// Kinds: 0 colour, 1 depth, 2 every texture of a complex-frame device (with
// the device), 3 the fused image (with an empty device pointer).
// Called on the feeder's producing thread while it holds its locks: an
// implementation only queues render work.
class ITextureUpdater
{
public:
    enum Kind : int
    {
        ColorTexture = 0,
        DepthTexture = 1,
        ComplexTextures = 2,
        FusionTexture = 3,
    };

    virtual ~ITextureUpdater() = default;
    virtual void UpdateTexture(int /*kind*/, std::weak_ptr<IRecDevice> /*device*/) {}
};
