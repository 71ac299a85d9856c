#include "render/binarymesh/BinaryMesh.h"
#include "render/geometry/Geometry.h"
#include "tests/render/support/OffscreenManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using VexaRender::BinaryMesh;

namespace {

// One triangle with a normal and a texture coordinate per position.
BinaryMesh Triangle()
{
    BinaryMesh m;
    m.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    m.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    m.texCoords = {0, 0, 1, 0, 0, 1};
    m.indices = {0, 1, 2};
    return m;
}

void PutI32(QByteArray& bytes, int at, int32_t v)
{
    std::memcpy(bytes.data() + at, &v, 4);
}

TEST(BinaryMesh, WritesAndReadsBackTheSameArrays)
{
    const QByteArray bytes = Triangle().Serialize();
    ASSERT_EQ(bytes.left(12), QByteArray("OrbiquantBIN"));
    // Header, one group, 9 + 9 + 6 floats, 3 indices.
    EXPECT_EQ(bytes.size(), 64 + 8 + 4 * 24 + 12);
    BinaryMesh read;
    ASSERT_TRUE(read.Parse(bytes));
    EXPECT_EQ(read.positions, Triangle().positions);
    EXPECT_EQ(read.normals, Triangle().normals);
    EXPECT_EQ(read.texCoords, Triangle().texCoords);
    EXPECT_EQ(read.indices, Triangle().indices);
    EXPECT_EQ(read.groups, (std::vector<int32_t>{0, 1}));
}

struct BrokenCase
{
    const char* name;
    std::function<void(QByteArray&)> spoil;
    const char* error;
};

TEST(BinaryMesh, RefusesBrokenFiles)
{
    const std::vector<BrokenCase> cases = {
        {"short header", [](QByteArray& b) { b.truncate(63); }, "short header"},
        {"wrong tag", [](QByteArray& b) { b[0] = 'X'; }, "not a binary mesh"},
        {"layout (6, 1)", [](QByteArray& b) { PutI32(b, 48, 6); PutI32(b, 52, 1); }, "unsupported face layout"},
        {"layout (9, 2)", [](QByteArray& b) { PutI32(b, 48, 9); PutI32(b, 52, 2); }, "unsupported face layout"},
        {"short index array", [](QByteArray& b) { b.chop(1); }, "truncated arrays"},
        {"huge position count", [](QByteArray& b) { PutI32(b, 20, 0x7fffffff); }, "truncated arrays"},
        {"index out of range", [](QByteArray& b) { PutI32(b, b.size() - 4, 3); }, "index out of range"},
    };
    for (const auto& c : cases) {
        QByteArray bytes = Triangle().Serialize();
        c.spoil(bytes);
        BinaryMesh m;
        QString error;
        EXPECT_FALSE(m.Parse(bytes, &error)) << c.name;
        EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.name;
        EXPECT_TRUE(m.positions.empty() && m.indices.empty()) << c.name;
    }
}

TEST(BinaryMesh, MissingNormalsAndTexCoordsAreZero)
{
    BinaryMesh m = Triangle();
    m.normals.clear();
    m.texCoords.clear();
    BinaryMesh read;
    ASSERT_TRUE(read.Parse(m.Serialize()));
    const std::vector<float> v = read.InterleavedVertices();
    ASSERT_EQ(v.size(), 30u);
    const std::vector<float> second(v.begin() + 10, v.begin() + 20);
    EXPECT_EQ(second, (std::vector<float>{1, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST(BinaryMesh, NegativeNormalCountSkipsNormalsAndReadsTexCoords)
{
    BinaryMesh m = Triangle();
    m.normals.clear();
    QByteArray bytes = m.Serialize();
    PutI32(bytes, 28, -5);
    BinaryMesh read;
    ASSERT_TRUE(read.Parse(bytes));
    EXPECT_TRUE(read.normals.empty());
    EXPECT_EQ(read.texCoords, Triangle().texCoords);
    const std::vector<float> v = read.InterleavedVertices();
    EXPECT_EQ(v[10 + 8], 1.0f); // u of the second vertex
    EXPECT_EQ(v[10 + 4], 0.0f);
}

class BinaryMeshOnGpu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        if (!manager.Create())
            GTEST_SKIP() << "no OpenGL context";
    }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    OffscreenManager manager;
};

TEST_F(BinaryMeshOnGpu, BuildsOneIndexedGeometry)
{
    auto geometry = VexaRender::ReadBinaryMesh(&manager, Write("tri.bin", Triangle().Serialize()));
    ASSERT_TRUE(geometry);
    auto* g = dynamic_cast<VexaRender::Geometry*>(geometry.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->VertexCount(), 3);
    EXPECT_EQ(g->Stride(), 40);
    EXPECT_EQ(g->IndexCount(), 3);
    EXPECT_EQ(g->VertexBufferBytes(), 120);
    EXPECT_EQ(g->IndexBufferBytes(), 12);
}

TEST_F(BinaryMeshOnGpu, EmptyOnMissingBrokenOrPositionless)
{
    EXPECT_FALSE(VexaRender::ReadBinaryMesh(&manager, dir.filePath("missing.bin")));
    EXPECT_FALSE(VexaRender::ReadBinaryMesh(&manager, Write("short.bin", QByteArray(10, 'x'))));
    EXPECT_FALSE(VexaRender::ReadBinaryMesh(&manager, Write("none.bin", BinaryMesh().Serialize())));
    EXPECT_FALSE(VexaRender::ReadBinaryMesh(nullptr, Write("tri.bin", Triangle().Serialize())));
}

} // namespace
