#pragma once

#include "Sources/Mesh/TextureAtlas/TextureAtlasLayout.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace atlastest {

// A texture record over its own buffer of one colour (B, G, R, alpha 255).
struct OwnedTexture
{
    std::vector<uint8_t> pixels;
    TextureBitmap bitmap;
};

inline std::shared_ptr<OwnedTexture> Solid(int64_t width, int64_t height, int32_t kind, uint8_t b, uint8_t g,
                                           uint8_t r)
{
    auto texture = std::make_shared<OwnedTexture>();
    texture->pixels.resize(static_cast<size_t>(width * height * 4));
    for (size_t i = 0; i < texture->pixels.size(); i += 4) {
        texture->pixels[i] = b;
        texture->pixels[i + 1] = g;
        texture->pixels[i + 2] = r;
        texture->pixels[i + 3] = 255;
    }
    texture->bitmap = {width, height, kind, texture->pixels.data(), width * height * 4, nullptr};
    return texture;
}

// Marks the given cells of texture 0 used (label 0), as marking would.
inline void UseCells(TextureAtlasLayout& layout, const std::vector<AtlasCell>& cells, int texture = 0)
{
    AtlasSourceTexture& source = layout.sourceTextures[static_cast<size_t>(texture)];
    for (const AtlasCell& cell : cells) {
        source.Label(cell.first, cell.second) = 0;
        source.usedCells.insert(cell);
    }
}

// A rectangle of cells as a chart with its bounds.
inline AtlasChart Rect(int32_t row, int32_t col, int32_t rows, int32_t cols)
{
    AtlasChart chart;
    for (int32_t r = row; r < row + rows; ++r)
        for (int32_t c = col; c < col + cols; ++c)
            chart.AddCell({r, c});
    return chart;
}

} // namespace atlastest
