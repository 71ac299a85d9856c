#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class OrbFusion;
class OrbTexturedMesh;
class QImage;
class TexturedMesh;

// A textured mesh packed for upload or files, held in memory: a binary
// chunk ("OrbiquantBIN" header, then groups, positions, normals, texture
// coordinates and 32-bit indices, little-endian), optionally gzip-compressed,
// one JPEG per texture atlas, and a JSON document naming them.
struct TexturedMeshJsonBin
{
    QString binName;         // file name of the path, + ".gz" with gzip
    QByteArray binData;      // the chunk, compressed when asked
    QString jsonName;        // complete base name + ".json"
    QByteArray jsonData;     // indented JSON: "file", "materials", "name", "size"
    QList<QString> textureNames; // complete base name + "_tex_<k>.jpg"
    QList<QByteArray> textureData;
    int64_t binSize = 0;     // uncompressed chunk: 64 + 8G + 32V + 12T
    QByteArray meshHash;     // the caller's digest when one was given
};

using TexturedMeshProgress = std::function<void(float)>;

// The codecs the package uses; tests put failing ones in.
struct TexturedMeshEncoders
{
    std::function<bool(const QByteArray& input, QByteArray& output)> compress;
    std::function<bool(const QImage& image, int quality, QByteArray& output)> encodeJpeg;

    static TexturedMeshEncoders Standard();
};

// Packs the textured mesh. path gives only the names (nothing is written);
// atlasOption goes to the atlas builder inverted; meshHash (may be null) is
// copied when not empty; flipYZ negates y and z of positions and normals.
// An empty pointer when the atlas cannot be built, a textured mesh has no
// face with an atlas, or compression or a JPEG fails.
std::unique_ptr<TexturedMeshJsonBin> WriteTexturedMeshJsonBin(const TexturedMesh& mesh, const QString& path,
                                                              bool gzip, int atlasSize, bool atlasOption,
                                                              const QByteArray* meshHash, int jpegQuality,
                                                              bool flipYZ, TexturedMeshProgress progress);
std::unique_ptr<TexturedMeshJsonBin> WriteTexturedMeshJsonBin(const TexturedMesh& mesh, const QString& path,
                                                              bool gzip, int atlasSize, bool atlasOption,
                                                              const QByteArray* meshHash, int jpegQuality,
                                                              bool flipYZ, TexturedMeshProgress progress,
                                                              const TexturedMeshEncoders& encoders);

// The same over a fused scan (its shots are the textures) and over an
// imported model (its texture records).
std::unique_ptr<TexturedMeshJsonBin> ExportFusionTexturedMesh(const OrbFusion& fusion, const QString& path,
                                                              bool gzip, int atlasSize, bool atlasOption,
                                                              const QByteArray* meshHash, int jpegQuality,
                                                              bool flipYZ, TexturedMeshProgress progress);
std::unique_ptr<TexturedMeshJsonBin> ExportTexturedMesh(const OrbTexturedMesh& mesh, const QString& path, bool gzip,
                                                        int atlasSize, bool atlasOption, const QByteArray* meshHash,
                                                        int jpegQuality, bool flipYZ, TexturedMeshProgress progress);
