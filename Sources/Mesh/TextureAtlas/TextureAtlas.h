#pragma once

#include "Sources/Mesh/Import/MeshTexture.h"
#include "Sources/Mesh/TextureAtlas/TexturedMesh.h"

#include <functional>
#include <vector>

class OrbMesh;

// The atlas builder. This form gives every texture that some face uses an
// atlas of its own: the texture, scaled down to at most atlasSize pixels a
// side when larger. Texture coordinates keep their values (the whole
// texture fills its atlas); face tags become atlas numbers, in ascending
// texture order; faces that use no texture keep tag -1. Packing several
// charts per page arrives with the full atlas builder behind these calls.
class TextureAtlas
{
public:
    explicit TextureAtlas(const TexturedMesh& source);

    void SetProgress(std::function<void(float)> progress) { m_progress = std::move(progress); }

    // target: the mesh to rewrite (a copy of the source's mesh); atlases
    // receive 4-channel B, G, R, A images. resize: scale textures that do
    // not fit without asking. cellSize is the chart grid of the full
    // builder. False when no texture pixel is used or no atlas could be
    // made.
    bool Build(OrbMesh& target, std::vector<MeshTexture>& atlases, int atlasSize, bool resize, int cellSize);

private:
    const TexturedMesh& m_source;
    std::function<void(float)> m_progress;
};
