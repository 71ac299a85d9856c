#pragma once

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/IImageArray.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>

struct PreviewRequest
{
    std::shared_ptr<VexaImgProc::ImgProcLib> engine;
    // Replaces the background outside the masks when not empty.
    std::shared_ptr<vimage::IImageArray> maskSet;
    std::array<uint8_t, 4> backgroundColor{{0, 0, 0, 255}};
    // The long side of the preview is at most maxLongSide; 0 or less keeps
    // the crop's size.
    int maxLongSide = -1;
    int quality = 100;
    bool optimize = false;
    bool progressive = false;
};

struct PreviewImage
{
    QByteArray jpeg;
    int width = 0;
    int height = 0;
};

// Renders the engine's start frame; an empty image on failure (logged).
class PreviewGenerator
{
public:
    PreviewImage Generate(const PreviewRequest& request) const;
};
