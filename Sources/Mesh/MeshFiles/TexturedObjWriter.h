#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class MeshTexture;
class OrbMesh;

namespace vmesh {

// A colour shot handed over as a texture image: width x height pixels of
// 4 bytes (B, G, R, A), rows top to bottom without padding. The pixels stay
// owned by the caller.
struct ShotImage
{
    const uint8_t* pixels = nullptr;
    int64_t width = 0;
    int64_t height = 0;
};

// SaveObj with flipYZ and material maps, then every image that an MTL block
// names, as "<complete base name>_NNN.jpg" (JPEG, quality 100) beside the
// OBJ, NNN being the material number. A material's image comes from its
// tag: for the texture list of an imported mesh tag t uses entry t + 1 (tag
// -1 the default texture at entry 0); for fusion shots tag t uses shot t.
// A material whose tag names no usable image gets no map. False, with an
// error for the user, when the OBJ, the MTL or an image cannot be written.
bool SaveObjWithTextures(const OrbMesh& mesh, const QString& path, const std::vector<MeshTexture>& textures);
bool SaveObjWithShots(const OrbMesh& mesh, const QString& path, const std::vector<ShotImage>& shots);

// Saves one B, G, R, A image as JPEG at quality 100; false when the image
// is unusable or the file cannot be written.
bool SaveJpegImage(const ShotImage& image, const QString& path);

} // namespace vmesh
