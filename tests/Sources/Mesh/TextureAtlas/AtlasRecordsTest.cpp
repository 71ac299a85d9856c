/*
 * Checks the data an atlas job starts from, and the records that hold it while charts are built.
 * Meshes from a fusion or an import are read through adapters, then turned into a job whose faces,
 * coordinates and texture list are compared with the mesh. Further tests cover the cell grid and
 * image copy made for each source texture, the sort orders, and adding a shifted set of cells to a
 * chart. Jobs point at the pixels of their model or fusion, so these objects must outlive the job.
 */
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Mesh/TextureAtlas/AtlasRecords.h"
#include "Sources/Mesh/TextureAtlas/TextureAtlas.h"
#include "Sources/Mesh/TextureAtlas/TexturedMeshAdapters.h"
#include "tests/Sources/Mesh/TextureAtlas/AtlasTestSupport.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <random>
#include <tuple>

using namespace atlastest;
using vmesh::Float2;
using vmesh::Float3;

namespace {

// One triangle per tag; corner k of triangle f uses texture coordinate
// 3f + k.
void AddTriangles(OrbMesh& mesh, const std::vector<int32_t>& tags)
{
    for (size_t f = 0; f < tags.size(); ++f) {
        // Read before the three vertices are added, so the face finds its own corners even when
        // the mesh already holds vertices.
        const int32_t first = static_cast<int32_t>(mesh.Vertices().size());
        for (int k = 0; k < 3; ++k) {
            const Float3 p{float(f), float(k), 0};
            // No vertex is shared between faces, so positions, normals and coordinates each number
            // three per face.
            mesh.AddVertex(p, Float3{0, 0, 1}, Float2{0.1f * k, 0.2f}, -1);
        }
        mesh.AddFace(first, first + 1, first + 2, tags[f]);
    }
}

std::vector<uint8_t> Bytes(size_t count, uint8_t value) { return std::vector<uint8_t>(count, value); }

} // namespace

TEST(TexturedMeshAdapters, ValidityAndTextureCounts)
{
    // A fusion: placeholder shot 0 plus two colour shots and one filled image.
    OrbFusion fusion;
    // Each buffer holds width * height * 4 bytes: 16384 here, then 32, 16 and 8.
    ASSERT_TRUE(fusion.AddShot(64, 64, Bytes(64 * 64 * 4, 0)));
    ASSERT_TRUE(fusion.AddShot(4, 2, Bytes(32, 7)));
    ASSERT_TRUE(fusion.AddShot(2, 2, Bytes(16, 9)));
    ASSERT_TRUE(fusion.AddShot(2, 1, Bytes(8, 5)));
    // The adapter looks at the fusion itself and keeps no snapshot: it is made before the mesh has
    // faces, yet becomes valid once they are added.
    const OrbFusionAsTexturedMesh fused(fusion);
    // The placeholder counts as a texture too, so the colour shots begin at index 1.
    EXPECT_EQ(fused.GetTextureCount(), 4);
    EXPECT_FALSE(fused.IsValid()) << "no texture coordinates yet";
    AddTriangles(*fusion.GetMesh(), {0, 1});
    EXPECT_TRUE(fused.IsValid());
    EXPECT_EQ(&fused.GetMesh(), fusion.GetMesh());
    EXPECT_EQ(&fused.GetMeshForRender(), fusion.GetMesh());
    EXPECT_EQ(fused.GetTextureWidth(1), 4);
    EXPECT_EQ(fused.GetTextureHeight(1), 2);
    // The parameter is the size in bytes: 2 * 2 * 4 = 16.
    EXPECT_EQ(fused.GetTextureParam(2), 16);
    EXPECT_EQ(fused.GetTextureKind(1), OrbFusion::kColourShotKind);
    EXPECT_EQ(fused.GetTextureData(3)[0], 5);
    // Outside the shots: 0 or null, never a read past the list.
    for (int index : {-1, 4, 1000}) {
        EXPECT_EQ(fused.GetTextureData(index), nullptr) << index;
        EXPECT_EQ(fused.GetTextureWidth(index), 0) << index;
        EXPECT_EQ(fused.GetTextureHeight(index), 0) << index;
        EXPECT_EQ(fused.GetTextureParam(index), 0) << index;
        EXPECT_EQ(fused.GetTextureKind(index), 0) << index;
    }

    // An imported model without textures is not valid, even with coordinates.
    OrbTexturedMesh model;
    AddTriangles(model, {0});
    const OrbTexturedMeshAsTexturedMesh imported(model);
    EXPECT_FALSE(imported.IsValid());
    // The adapter was made before this texture was added and must still see it.
    model.textures.push_back(MeshTexture::FromPixels(2, 2, 3, Bytes(16, 1)));
    EXPECT_TRUE(imported.IsValid());
    EXPECT_EQ(imported.GetTextureKind(0), 3);
    EXPECT_EQ(imported.GetTextureParam(0), 16);
    // The cast gives the address of the OrbMesh part of the model, so both sides compare as the
    // same pointer type.
    EXPECT_EQ(&imported.GetMesh(), static_cast<const OrbMesh*>(&model));
}

TEST(TextureAtlasJob, UntexturedFacesShareOneExtraTexture)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> tags;
        // Also the number of extra texture coordinates, since the two are added together.
        size_t extraTextures;
    };
    const Case cases[] = {
        {"all textured", {0, 1, 0}, 0},
        {"one untextured", {0, -1, 1}, 1},
        {"many untextured", {-1, -1, 0, -1}, 1},
    };
    for (const Case& c : cases) {
        OrbTexturedMesh model;
        // The default texture takes index 0, so a face tagged t uses texture t + 1.
        model.textures.push_back(MeshTexture::Default());
        model.textures.push_back(MeshTexture::FromPixels(2, 2, 1, Bytes(16, 1)));
        model.textures.push_back(MeshTexture::FromPixels(4, 4, 1, Bytes(64, 2)));
        AddTriangles(model, c.tags);
        // The braces matter: with parentheses this line would declare a function named job. The
        // adapter is a temporary that is gone after this statement, so the job cannot rely on it
        // later.
        const TextureAtlas job{OrbTexturedMeshAsTexturedMesh(model)};
        // Three per face. It is also the index of the one coordinate that is appended when a face
        // has no texture.
        const size_t coordinates = model.TexCoords().size();
        ASSERT_EQ(job.textures.size(), 3 + c.extraTextures) << c.name;
        ASSERT_EQ(job.texCoords.size(), coordinates + c.extraTextures) << c.name;
        EXPECT_EQ(job.textureScale, 1);
        ASSERT_EQ(job.atlasTexCoords.size(), 1u);
        EXPECT_EQ(job.atlasTexCoords[0], std::make_pair(-1.0f, -1.0f));
        // Equal pointers: the job refers to the model's pixels without copying them.
        EXPECT_EQ(job.textures[2].pixels, model.textures[2].Pixels());
        EXPECT_EQ(job.textures[2].byteCount, 64);
        if (c.extraTextures == 1) {
            // The extra texture is a second entry over the pixels of texture 0, not a new image.
            EXPECT_EQ(job.textures[3].pixels, job.textures[0].pixels) << c.name;
            EXPECT_EQ(job.texCoords.back(), std::make_pair(0.5f, 0.5f)) << c.name;
        }
        for (size_t f = 0; f < c.tags.size(); ++f) {
            const AtlasFace& face = job.faces[f];
            if (c.tags[f] >= 0) {
                EXPECT_EQ(face.textureIndex, c.tags[f] + 1) << c.name << f;
                EXPECT_EQ(face.texCoords[1], int32_t(3 * f + 1)) << c.name << f;
                EXPECT_EQ(face.positions[2], int32_t(3 * f + 2)) << c.name << f;
            } else {
                // Tag -1 does not become texture 0 but the entry after the model's three textures,
                // index 3.
                EXPECT_EQ(face.textureIndex, 3) << c.name << f;
                // All three corners share the appended coordinate (0.5, 0.5), so the face shrinks
                // to the middle of the texture. With three faces there are 9 mesh coordinates and
                // this index is 9.
                for (int32_t t : face.texCoords)
                    EXPECT_EQ(t, int32_t(coordinates)) << c.name << f;
            }
        }
    }
}

TEST(TextureAtlasJob, FusionJobListsShotsInOrder)
{
    OrbFusion fusion;
    ASSERT_TRUE(fusion.AddShot(64, 64, Bytes(64 * 64 * 4, 0)));
    ASSERT_TRUE(fusion.AddShot(3, 1, Bytes(12, 3)));
    ASSERT_TRUE(fusion.AddShot(1, 2, Bytes(8, 4)));
    // Tags shift by one as with models, but here -1 lands on the placeholder, shot 0. The faces
    // therefore use textures 0, 2 and 1, and no extra texture or coordinate is needed.
    AddTriangles(*fusion.GetMesh(), {-1, 1, 0});
    const TextureAtlas job(*fusion.GetMesh(), FusionShotTextures(fusion));
    ASSERT_EQ(job.textures.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The job holds the fusion's own pixel pointers, in shot order.
        EXPECT_EQ(job.textures[i].pixels, fusion.GetShot(i)->pixels) << i;
        EXPECT_EQ(job.textures[i].width, fusion.GetShot(i)->width) << i;
        EXPECT_EQ(job.textures[i].byteCount, fusion.GetShotByteCount(i)) << i;
    }
    EXPECT_EQ(job.faces[0].textureIndex, 0);
    EXPECT_EQ(job.faces[1].textureIndex, 2);
    EXPECT_EQ(job.faces[2].textureIndex, 1);
    EXPECT_EQ(job.texCoords.size(), fusion.GetMesh()->TexCoords().size());
    EXPECT_EQ(job.positions.size(), 9u);
    EXPECT_EQ(job.normals.size(), 9u);
    // The copy is independent of the mesh.
    fusion.GetMesh()->AddTexCoord(1, 1);
    EXPECT_EQ(job.texCoords.size(), 9u);
}

TEST(TextureAtlasLayoutRecords, NewLayoutAndSourceGrids)
{
    const auto big = Solid(2048, 1536, 1, 10, 20, 30);
    const auto small = Solid(6, 4, 2, 1, 2, 3);
    TextureAtlasLayout layout({big->bitmap, small->bitmap}, 1, 512, 5);
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.pages[0].rows, 512);
    EXPECT_EQ(layout.pages[0].cols, 512);
    EXPECT_EQ(cv::countNonZero(layout.pages[0].reshape(1)), 0);
    EXPECT_EQ(layout.status, Complete);
    EXPECT_TRUE(layout.baseName.isEmpty());
    EXPECT_EQ(layout.fillColor, (std::array<double, 4>{0, 0, 0, 0}));

    struct GridCase
    {
        int cellSize;
        int rows;
        int cols;
    };
    // The grid has size / cell + 1 cells a side, even when the division is exact: 1536 / 5 + 1 =
    // 308 rows for cells of 5, and 1536 / 8 + 1 = 193 for cells of 8.
    for (const GridCase& c : {GridCase{5, 308, 410}, GridCase{8, 193, 257}}) {
        const AtlasSourceTexture source(big->bitmap, 0, c.cellSize, 1);
        EXPECT_EQ(source.gridRows, c.rows) << c.cellSize;
        EXPECT_EQ(source.gridCols, c.cols) << c.cellSize;
        // Every cell starts unlabelled, as -1. The product is widened to 64 bits to match the type
        // that std::count returns.
        EXPECT_EQ(std::count(source.labels.begin(), source.labels.end(), -1), int64_t(c.rows) * c.cols);
    }
    // The copy has alpha 255 and leaves the source alone.
    std::vector<uint8_t> pixels = {1, 2, 3, 0, 4, 5, 6, 9};
    const TextureBitmap clear{2, 1, 1, pixels.data(), 8, nullptr};
    const AtlasSourceTexture copy(clear, 4, 5, 1);
    // The second pixel had alpha 9; the copy changes it to 255 and keeps the colour.
    EXPECT_EQ(copy.image.at<cv::Vec4b>(0, 1), cv::Vec4b(4, 5, 6, 255));
    EXPECT_EQ(pixels[3], 0);
    EXPECT_EQ(copy.textureIndex, 4);
    EXPECT_EQ(copy.rowMargin + copy.colMargin, 0);
}

TEST(TextureAtlasLayoutRecords, TextureScaleReducesOnlyKinds134)
{
    for (int kind : {0, 1, 2, 3, 4}) {
        const auto texture = Solid(40, 20, kind, 1, 2, 3);
        const AtlasSourceTexture source(texture->bitmap, 0, 5, 4);
        // Kinds 0 and 2 keep their full size whatever the scale.
        const bool reduced = kind == 1 || kind == 3 || kind == 4;
        EXPECT_EQ(source.image.cols, reduced ? 10 : 40) << kind;
        EXPECT_EQ(source.image.rows, reduced ? 5 : 20) << kind;
        // 40 / 5 + 1 = 9 for every kind: cells are counted in the pixels of the record, not of the
        // reduced image, so cell positions do not depend on the scale.
        EXPECT_EQ(source.gridCols, 9) << "the grid keeps the record's size";
    }
    // The scale halves until it fits the image: 64 on a 40 x 20 image is 16.
    const auto texture = Solid(40, 20, 1, 1, 2, 3);
    // 40 / 16 is 2.5, which leaves 2 columns.
    EXPECT_EQ(AtlasSourceTexture(texture->bitmap, 0, 5, 64).image.cols, 2);
    // A record whose buffer is shorter than its size copies nothing.
    TextureBitmap shortRecord = texture->bitmap;
    // The size asks for 40 * 20 * 4 = 3200 bytes; copying that many would read past a buffer of
    // 10.
    shortRecord.byteCount = 10;
    EXPECT_TRUE(AtlasSourceTexture(shortRecord, 0, 5, 1).image.empty());
}

TEST(TextureAtlasOrders, SortKeys)
{
    const UvsByCoordinate uvs;
    // The smaller u comes first even though its v is larger.
    EXPECT_TRUE(uvs({0.1f, 0.9f}, {0.2f, 0.0f}));
    EXPECT_TRUE(uvs({0.5f, 0.1f}, {0.5f + 5e-8f, 0.2f})) << "u within one step: v decides";
    EXPECT_FALSE(uvs({0.5f, 0.3f}, {0.5f, 0.2f}));
    AtlasChart small = Rect(0, 0, 1, 2);
    AtlasChart large = Rect(0, 0, 2, 2);
    // Larger charts sort first, so the first chart of a sorted list has the most cells.
    EXPECT_TRUE(ChartsByCellCount()(large, small));
    AtlasFace a, b;
    a.textureIndex = -1;
    b.textureIndex = 2;
    // Index -1 sorts before all real textures.
    EXPECT_TRUE(FacesByTextureIndex()(a, b));
}

// Shifted cells set in row by row beside cells already there (some in the
// gaps of the moved set, some on the same rows to both sides) give the set
// and bounds of adding them one at a time, from an empty chart too.
TEST(AtlasRecords, ShiftedCellsAreTheCellsAddedOneByOne)
{
    // A fixed seed gives the same cells on every run, so a failure can be repeated.
    std::mt19937 random(3);
    AtlasCellSet moved;
    // 300 draws over 20 x 30 positions: duplicates collapse in the set, and the gaps between cells
    // remain.
    for (int i = 0; i < 300; ++i)
        moved.insert({int32_t(random() % 20) - 5, int32_t(random() % 30) - 7});
    for (int existing : {0, 1, 400}) {
        // The shift of -40 moves columns -7..22 to -47..-18, so the set can reach past the left
        // edge of the existing cells, which start at -45 or later.
        for (const AtlasCell& shift : {AtlasCell{0, 0}, AtlasCell{-9, 4}, AtlasCell{3, -40}}) {
            AtlasChart expected;
            for (int i = 0; i < existing; ++i)
                expected.AddCell({int32_t(random() % 30) - 12, int32_t(random() % 80) - 45});
            // Copied before the moved cells go in, so both ways start from the same chart.
            AtlasChart shifted = expected;
            for (const AtlasCell& cell : moved)
                expected.AddCell({cell.first + shift.first, cell.second + shift.second});
            shifted.AddShiftedCells(moved, shift.first, shift.second);
            EXPECT_EQ(shifted.cells, expected.cells) << existing;
            EXPECT_EQ(std::make_tuple(shifted.rowMin, shifted.colMin, shifted.rowEnd, shifted.colEnd),
                      std::make_tuple(expected.rowMin, expected.colMin, expected.rowEnd, expected.colEnd))
                << existing;
        }
    }
    AtlasChart untouched;
    // An empty set must leave the bounds alone; applying the shift of 4 to them would give an end
    // row of 4.
    untouched.AddShiftedCells({}, 4, 4);
    EXPECT_TRUE(untouched.cells.empty());
    EXPECT_EQ(untouched.rowEnd, 0);
}
