/*
 * Holds the shared part of the textured mesh interface: the validity test, and the step that
 * copies the mesh, has the atlas builder remap it and turns the resulting pages into textures.
 */
#include "Sources/Mesh/TextureAtlas/TexturedMesh.h"

#include "Sources/Mesh/TextureAtlas/TextureAtlas.h"

namespace {

// The chart cell size the package export asks of the atlas builder.
constexpr int kPackageCellSize = 5;

} // namespace

bool TexturedMesh::IsValid() const { return GetTextureCount() > 0 && !GetMesh().TexCoords().empty(); }

bool TexturedMesh::BuildAtlasMesh(OrbMesh& target, std::vector<MeshTexture>& atlases, int atlasSize,
                                  bool atlasOption, const Progress& progress) const
{
    target.CopyFrom(GetMesh());
    atlases.clear();
    // Without textures the plain copy is the whole result and counts as success.
    if (GetTextureCount() == 0)
        return true;
    TextureAtlas atlas(*this);
    if (progress)
        atlas.SetProgressCallback(progress);
    std::vector<TextureBitmap> pages;
    if (!atlas.BuildForMesh(target, pages, atlasSize, !atlasOption, kPackageCellSize))
        return false;
    for (const TextureBitmap& page : pages) {
        // The pixels are copied, so the atlases do not depend on the page bitmaps, which end with
        // this call.
        std::vector<uint8_t> pixels(page.pixels, page.pixels + page.byteCount);
        atlases.push_back(MeshTexture::FromPixels(page.width, page.height, page.kind, std::move(pixels)));
    }
    return true;
}
