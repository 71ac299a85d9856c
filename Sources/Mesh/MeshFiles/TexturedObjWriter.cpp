/*
 * The OBJ and MTL are written first, and that step reports which materials got a map; the images
 * follow for just those materials. Both public savers share this path and differ only in the
 * function that turns a material's tag into an image. That function is asked twice per mapped
 * material, once to decide on the map and once to save, so it has to give the same answer both
 * times.
 */
#include "Sources/Mesh/MeshFiles/TexturedObjWriter.h"

#include "Sources/Mesh/Import/MeshTexture.h"
#include "Sources/Mesh/MeshFiles/ObjWriter.h"
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <QImage>

#include <climits>
#include <functional>

namespace vmesh {

namespace {

bool IsUsable(const ShotImage& image)
{
    // The width limit keeps width * 4, the row length in bytes passed to QImage, within an int.
    return image.pixels != nullptr && image.width > 0 && image.height > 0 && image.width <= INT_MAX / 4 &&
           image.height <= INT_MAX;
}

// Writes the OBJ and MTL, then the image of every material whose block
// names one. imageOf gives the image of a tag (pixels null when none).
bool SaveWithImages(const OrbMesh& mesh, const QString& path, const std::function<ShotImage(int32_t tag)>& imageOf)
{
    std::vector<ObjMaterial> materials;
    const auto tagHasImage = [&imageOf](int32_t tag) { return IsUsable(imageOf(tag)); };
    if (!SaveObjMaterials(mesh, path, true, true, tagHasImage, &materials))
        return false;
    for (size_t i = 0; i < materials.size(); ++i) {
        if (!materials[i].hasMap)
            continue;
        // The file name comes from the material's place in the list, so skipped materials still
        // use up their number.
        const QString imagePath = MaterialImagePath(path, static_cast<int>(i));
        if (!SaveJpegImage(imageOf(materials[i].tag), imagePath)) {
            LogMeshErrorWithArg("Error. Can't save texture image to %s.", imagePath.toUtf8().toStdString());
            return false;
        }
    }
    return true;
}

} // namespace

bool SaveJpegImage(const ShotImage& image, const QString& path)
{
    if (!IsUsable(image))
        return false;
    // Format_ARGB32 keeps each pixel as B, G, R, A bytes on little-endian
    // machines, the layout of mesh textures.
    const int width = static_cast<int>(image.width);
    // QImage only wraps the caller's pixels here without copying them, so they must stay alive
    // until the save returns.
    const QImage view(image.pixels, width, static_cast<int>(image.height), width * 4, QImage::Format_ARGB32);
    return view.convertToFormat(QImage::Format_RGB32).save(path, "JPG", 100);
}

bool SaveObjWithTextures(const OrbMesh& mesh, const QString& path, const std::vector<MeshTexture>& textures)
{
    return SaveWithImages(mesh, path, [&textures](int32_t tag) {
        ShotImage image;
        // The sum is formed in 64 bits, so the largest tag cannot overflow. With 3 textures, tags
        // -1 to 1 select entries 0 to 2 and tag 2 gets the empty image.
        if (tag < -1 || int64_t(tag) + 1 >= static_cast<int64_t>(textures.size()))
            return image;
        const MeshTexture& texture = textures[static_cast<size_t>(tag) + 1];
        if (!texture.HasPixels())
            return image;
        image.pixels = texture.Pixels();
        image.width = texture.width;
        image.height = texture.height;
        return image;
    });
}

bool SaveObjWithShots(const OrbMesh& mesh, const QString& path, const std::vector<ShotImage>& shots)
{
    return SaveWithImages(mesh, path, [&shots](int32_t tag) {
        if (tag < 0 || static_cast<size_t>(tag) >= shots.size())
            return ShotImage();
        return shots[static_cast<size_t>(tag)];
    });
}

} // namespace vmesh
