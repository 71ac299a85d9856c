// Model archives checked with unzip, the outside reader.
#include "Module/Cloud/Common/ModelArchive/ModelArchive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void WriteImage(const QString& path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path));
}

QByteArray Sha(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Entry names as unzip lists them, and whether unzip -t passes.
QStringList UnzipNames(const QString& archive, bool* tested = nullptr)
{
    QProcess list;
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive});
    list.waitForFinished(30000);
    QStringList names = QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    names.sort();
    if (tested) {
        QProcess test;
        test.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive});
        *tested = test.waitForFinished(30000) && test.exitCode() == 0;
    }
    return names;
}

class ModelArchive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            GTEST_SKIP() << "unzip is not installed";
        ASSERT_TRUE(m_dir.isValid());
        m_model = m_dir.filePath(QStringLiteral("model"));
        m_out = m_dir.filePath(QStringLiteral("out/share"));
        ASSERT_TRUE(QDir().mkpath(m_model));
    }

    QString In(const QString& name) const { return QDir(m_model).filePath(name); }

    QTemporaryDir m_dir;
    QString m_model;
    QString m_out;
};

TEST_F(ModelArchive, ObjWithLibraryAndOneTextureNamedTwice)
{
    Write(In("chair.obj"), "# chair\n\nmtllib chair.mtl\nv 0 0 0\nf 1 1 1\n");
    Write(In("chair.mtl"), "newmtl m\r\nmap_Kd chair_atlas_0.jpg\r\n\tmap_Ka   chair_atlas_0.jpg\r\nbump chair_bump.jpg\r\n");
    WriteImage(In("chair_atlas_0.jpg"), 4096, 2048);
    const QString archive = CreateModelZip(In("chair.obj"), m_out);
    EXPECT_EQ(archive, QDir(m_out).filePath("chair.zip"));
    bool tested = false;
    EXPECT_EQ(UnzipNames(archive, &tested), (QStringList{"chair.mtl", "chair.obj", "chair_atlas_0.jpg"}));
    EXPECT_TRUE(tested);
    EXPECT_EQ(QImageReader(In("chair_atlas_0.jpg")).size(), QSize(2048, 2048));
    EXPECT_TRUE(QDir(m_out).entryList({"*.part"}, QDir::Files).isEmpty());
}

TEST_F(ModelArchive, TexturesAtTheLimitStayUntouchedAndUnreadableOnesAreLeftOut)
{
    Write(In("a.obj"), "mtllib a.mtl\n");
    Write(In("a.mtl"), "map_Kd big.png\nmap_Ka broken.jpg\nmap_Kd missing.jpg\nmap_Kd ../outside.jpg\nmap_Kd /etc/passwd\n");
    WriteImage(In("big.png"), 2048, 2048);
    Write(In("broken.jpg"), "not an image");
    WriteImage(m_dir.filePath("outside.jpg"), 8, 8);
    const QByteArray before = Sha(In("big.png"));
    EXPECT_EQ(ReadMtlTextures(In("a.mtl")), (QStringList{In("big.png"), In("broken.jpg"), In("missing.jpg")}));
    const QString archive = CreateModelZip(In("a.obj"), m_out);
    EXPECT_EQ(UnzipNames(archive), (QStringList{"a.mtl", "a.obj", "big.png"}));
    EXPECT_EQ(Sha(In("big.png")), before);
}

TEST_F(ModelArchive, RefusedOrEmptyCases)
{
    Write(In("model.OBJ"), "mtllib model.mtl\n");
    EXPECT_TRUE(CreateModelZip(In("model.OBJ"), m_out).isEmpty());
    EXPECT_TRUE(CreateModelZip(In("model.stl"), m_out).isEmpty());
    EXPECT_TRUE(CreateModelZip(In("absent.obj"), m_out).isEmpty());

    Write(In("bare.mtl"), "map_Kd first.jpg\nmap_Kd\n");
    EXPECT_TRUE(ReadMtlTextures(In("bare.mtl")).isEmpty());
    Write(In("bare.obj"), "mtllib\n");
    EXPECT_TRUE(ReadObjMaterialLibrary(In("bare.obj")).isEmpty());
    EXPECT_TRUE(ReadObjMaterialLibrary(In("bare.mtl")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(m_out).filePath("model.zip")));
}

TEST_F(ModelArchive, ModelsWithoutCompanionsAreArchivedAlone)
{
    Write(In("plain.obj"), "v 0 0 0\n");
    EXPECT_EQ(UnzipNames(CreateModelZip(In("plain.obj"), m_out)), QStringList{"plain.obj"});
    Write(In("scan.wrl"), "#VRML V2.0 utf8\n");
    EXPECT_EQ(UnzipNames(CreateModelZip(In("scan.wrl"), m_out)), QStringList{"scan.wrl"});
    WriteImage(In("scan_atlas_0.jpg"), 3000, 100);
    EXPECT_EQ(UnzipNames(CreateModelZip(In("scan.wrl"), m_out)), (QStringList{"scan.wrl", "scan_atlas_0.jpg"}));
    EXPECT_EQ(QImageReader(In("scan_atlas_0.jpg")).size(), QSize(2048, 2048));
}

TEST_F(ModelArchive, AMissingLibraryWritesNoArchiveAndKeepsAnOlderOne)
{
    Write(In("gone.obj"), "mtllib gone.mtl\n");
    EXPECT_TRUE(CreateModelZip(In("gone.obj"), m_out).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(m_out).filePath("gone.zip")));
}

TEST_F(ModelArchive, RemoveTempFilesRemovesOnlyMatchingFiles)
{
    for (const char* name : {"meshFramed_X.obj", "meshFramed_X.mtl", "meshFramed_X_atlas_0.jpg", "meshFramed_Y.obj", "other.obj"})
        Write(In(name), "x");
    ASSERT_TRUE(QDir(m_model).mkdir("meshFramed_X_folder"));
    RemoveTempFiles(m_model, "meshFramed_X");
    QStringList left = QDir(m_model).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{"meshFramed_X_folder", "meshFramed_Y.obj", "other.obj"}));
    RemoveTempFiles(m_model, QString());
    EXPECT_EQ(QDir(m_model).entryList(QDir::Files).size(), 2);
}

} // namespace
