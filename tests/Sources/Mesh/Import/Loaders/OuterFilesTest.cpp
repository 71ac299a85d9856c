// Files written by another program (assimp's exporter) import with the
// counts that program, and `file` for the images, report.
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"
#include "Sources/Mesh/Import/Loaders/StlLoader.h"
#include "tests/Sources/Mesh/Import/Loaders/LoaderTestSupport.h"
#include "tests/Sources/Mesh/MeshFiles/FileTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using importtest::SetFlags;
using Names = std::vector<std::string>;

namespace {

// Runs a program to its end and returns stdout and stderr as one text. The result is empty if the
// program cannot start, crashes or takes longer than two minutes. The exit code is not looked at,
// so callers judge success by the text or by the file that was made.
QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return QString();
    return QString::fromUtf8(process.readAll());
}

// The face count `assimp info` reports for a file.
int AssimpFaces(const std::string& path)
{
    const QString out = RunTool(QStringLiteral("assimp"), {QStringLiteral("info"), QString::fromStdString(path)});
    // The leading line break ties the match to a line that starts with "Faces:". Without such a
    // line, as with empty output, the result is -1, which the callers' check for more than 0
    // catches.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\nFaces:\\s+(\\d+)")).match(out);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Width and height as `file` reports them for an image.
QSize FileImageSize(const std::string& path)
{
    const QString out = RunTool(QStringLiteral("file"), {QStringLiteral("-b"), QString::fromStdString(path)});
    // PNG: "16 x 8"; JPEG: "density 1x1, ..., 4x12": the size is the last pair.
    QSize size;
    // The optional spaces let one pattern match both spellings. Each match overwrites the one
    // before: for the JPEG text 1x1 is taken first and then replaced by 4x12. With no match the
    // size stays invalid.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("(\\d+) ?x ?(\\d+)")).globalMatch(out);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    }
    return size;
}

// Without a format assimp goes by the extension of the target. Success means that the target
// exists afterwards, so the name must not have been used before in the folder.
bool Export(const std::string& from, const std::string& to, const QString& format = QString())
{
    QStringList arguments{QStringLiteral("export"), QString::fromStdString(from), QString::fromStdString(to)};
    if (!format.isEmpty())
        arguments << QStringLiteral("-f") + format;
    RunTool(QStringLiteral("assimp"), arguments);
    return QFile::exists(QString::fromStdString(to));
}

// Prepares one small OBJ scene in a fresh folder as the source of the exports in both tests. A
// fatal failure in SetUp keeps the test body from running, so a missing assimp is reported once
// and not as a string of failed exports.
class OuterFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(RunTool(QStringLiteral("assimp"), {QStringLiteral("version")}).isEmpty())
            << "assimp (assimp-utils) is needed";
        // This also creates Source, the folder the two files below are written to.
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_dir.File("Source/Tex"))));
        // A quad and a triangle in two materials, one with spaces in its name.
        importtest::WriteBytes(m_dir.File("Source/In.obj"), "mtllib In.mtl\n"
                                                            "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\n"
                                                            "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                                            "vn 0 0 1\n"
                                                            "usemtl 01 - Default\n"
                                                            "f 1/1/1 2/2/1 3/3/1 4/4/1\n"
                                                            "usemtl Bark\n"
                                                            "f 2/1/1 5/2/1 3/3/1\n");
        // One texture lies in a sub-folder and the other beside the library, so both kinds of
        // relative path reach the loader.
        importtest::WriteBytes(m_dir.File("Source/In.mtl"), "newmtl 01 - Default\nmap_Kd Tex/Leaf.png\n"
                                                            "newmtl Bark\nmap_Kd Bark.jpg\n");
    }

    std::string File(const std::string& name) const { return m_dir.File(name); }

    velmoratest::TempDir m_dir;
    OrbTexturedMesh mesh;
};

TEST_F(OuterFilesTest, TexturedObjInASubFolderWithCrLf)
{
    // Creates Out for the export as well as the folder the library is moved to later.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(File("Out/Materials/Tex"))));
    ASSERT_TRUE(Export(File("Source/In.obj"), File("Out/Model.obj")));
    // Counted while the exported set is still as assimp wrote it, before the library moves and the
    // line ends change.
    const int faces = AssimpFaces(File("Out/Model.obj"));
    ASSERT_GT(faces, 0);

    // The library goes into a sub-folder with its textures beside it, and
    // the whole set gets Windows line ends.
    ASSERT_TRUE(QFile::rename(QString::fromStdString(File("Out/Model.mtl")),
                              QString::fromStdString(File("Out/Materials/Model.mtl"))));
    for (const std::string name : {"Out/Model.obj", "Out/Materials/Model.mtl"}) {
        std::string text = meshtest::ReadFile(File(name));
        // The text replaced is 16 characters long. If assimp wrote the line differently, find
        // would return npos and replace would throw, so the test cannot go on with an unchanged
        // path.
        if (name == "Out/Model.obj")
            text.replace(text.find("mtllib Model.mtl"), 16, "mtllib Materials/Model.mtl");
        std::string crlf;
        for (char c : text) {
            // The carriage return goes in before the line feed, turning "\n" into "\r\n"; other
            // characters pass through as they are.
            if (c == '\n')
                crlf += '\r';
            crlf += c;
        }
        importtest::WriteBytes(File(name), crlf);
    }
    ASSERT_TRUE(importtest::WritePng(File("Out/Materials/Tex/Leaf.png"), 16, 8, Qt::green));
    // 4 x 12 here and 16 x 8 for the leaf: the sizes differ, so swapped textures would show.
    QImage bark(4, 12, QImage::Format_RGB888);
    bark.fill(Qt::darkYellow);
    ASSERT_TRUE(bark.save(QString::fromStdString(File("Out/Materials/Bark.jpg")), "JPEG"));

    // Created only after the input files are written, and alive until the test ends, so the load
    // runs while it exists.
    meshtest::GermanNumericLocale comma;
    const ImportResultFlags flags = LoadObjFile(QFileInfo(QString::fromStdString(File("Out/Model.obj"))), &mesh);
    // assimp writes groups and colour statements, which are skipped.
    EXPECT_EQ(SetFlags(flags), (Names{"materialOptionsIgnored", "groupsIgnored"}));
    EXPECT_EQ(static_cast<int>(mesh.LiveFaceCount()), faces);
    // Two materials give three entries. Their images are at 1 and 2; entry 0 belongs to neither.
    ASSERT_EQ(mesh.TextureCount(), 3u);
    // Textures in name order: "01 - Default" (Leaf) before "Bark".
    const QSize leaf = FileImageSize(File("Out/Materials/Tex/Leaf.png"));
    const QSize barkSize = FileImageSize(File("Out/Materials/Bark.jpg"));
    EXPECT_EQ(QSize(int(mesh.Texture(1).width), int(mesh.Texture(1).height)), leaf);
    EXPECT_EQ(QSize(int(mesh.Texture(2).width), int(mesh.Texture(2).height)), barkSize);
    // Tag -1 marks a face without a material, and in the source both faces follow a usemtl.
    for (size_t f = 0; f < mesh.Faces().size(); ++f)
        EXPECT_NE(mesh.Faces()[f].tag, -1) << f;
}

TEST_F(OuterFilesTest, AsciiAndBinaryStl)
{
    ASSERT_TRUE(Export(File("Source/In.obj"), File("ascii.stl")));
    // Both exports end in .stl, so the extension cannot select the binary writer and the format
    // has to be named.
    ASSERT_TRUE(Export(File("Source/In.obj"), File("binary.stl"), QStringLiteral("stlb")));
    ASSERT_EQ(meshtest::ReadFile(File("ascii.stl")).compare(0, 6, "solid "), 0);
    // The expected count comes from the STL, not from the OBJ, because STL holds only triangles
    // and a quad has to be split for it.
    const int faces = AssimpFaces(File("ascii.stl"));
    ASSERT_GT(faces, 0);
    EXPECT_EQ(AssimpFaces(File("binary.stl")), faces);

    // The same binary file with a header that begins with "solid ".
    std::string solid = meshtest::ReadFile(File("binary.stl"));
    // 80 bytes of header and 4 of count make 84, so a longer file has facet data too.
    ASSERT_GT(solid.size(), 84u);
    // Six bytes replace six, all inside the header. The file size and the place of the count must
    // not change, because a binary file with this beginning is recognised by its size.
    solid.replace(0, 6, "solid ");
    importtest::WriteBytes(File("solid-binary.stl"), solid);

    meshtest::GermanNumericLocale comma;
    for (const std::string name : {"ascii.stl", "binary.stl", "solid-binary.stl"}) {
        SCOPED_TRACE(name);
        mesh = OrbTexturedMesh();
        const ImportResultFlags flags = LoadStlFile(QFileInfo(QString::fromStdString(File(name))), &mesh);
        EXPECT_TRUE(SetFlags(flags).empty());
        EXPECT_EQ(static_cast<int>(mesh.LiveFaceCount()), faces);
        // STL corners are not shared: a facet brings three positions even where it touches
        // another.
        EXPECT_EQ(static_cast<int>(mesh.Positions().size()), 3 * faces);
    }
}

} // namespace
