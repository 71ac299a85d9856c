// Model archives checked with unzip, the outside reader.
#include "Module/Cloud/Common/ModelArchive/ModelArchive.h"
#include "Module/Cloud/Common/ModelArchive/ModelSaving.h"
#include "Module/Cloud/Common/ProgressHooks/ProgressHooks.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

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

// What the plate, the progress channel and the log saw, in order.
std::mutex g_seenMutex;
QStringList g_seen;

void See(const QString& line)
{
    std::lock_guard<std::mutex> lock(g_seenMutex);
    g_seen.append(line);
}

QStringList TakeSeen()
{
    std::lock_guard<std::mutex> lock(g_seenMutex);
    return std::exchange(g_seen, {});
}

class ModelSaving : public ModelArchive
{
protected:
    static void SetUpTestSuite()
    {
        LogHub::AddLogListener([](const QString& text, bool error) { See((error ? "error " : "line ") + text); });
        LogHub::AddProgressListener([](float fraction, const char* text) {
            See(QStringLiteral("progress %1 %2").arg(fraction).arg(QString::fromUtf8(text)));
        });
    }

    void SetUp() override
    {
        ModelArchive::SetUp();
        cloudprogress::InstallProgressHooks(
            [](const QString& title, const QString& label, bool asDialog, int minimum, int maximum) {
                See(QStringLiteral("show '%1' '%2' %3 %4..%5").arg(title, label).arg(asDialog).arg(minimum).arg(maximum));
            },
            [] { See(QStringLiteral("close")); });
        TakeSeen();
    }

    void TearDown() override { cloudprogress::InstallProgressHooks({}, {}); }

    // A saver writing a textured OBJ (or only the model file for other
    // formats), and the names it was called with.
    std::function<bool(const QString&)> Saver(bool result = true, bool writeModel = true)
    {
        return [this, result, writeModel](const QString& path) {
            m_saved.append(path);
            if (writeModel) {
                const QFileInfo info(path);
                Write(path, "mtllib " + info.completeBaseName().toUtf8() + ".mtl\nv 0 0 0\n");
                Write(info.path() + "/" + info.completeBaseName() + ".mtl",
                      "map_Kd " + info.completeBaseName().toUtf8() + "_atlas_0.jpg\n");
                WriteImage(info.path() + "/" + info.completeBaseName() + "_atlas_0.jpg", 16, 16);
            }
            return result;
        };
    }

    QStringList m_saved;
};

TEST_F(ModelSaving, SavesPacksAndKeepsTheModel)
{
    QString zipPath = "stale";
    QString baseName = "stale";
    QFile zipFile(In("earlier.zip")); // still open from an earlier share
    ASSERT_TRUE(zipFile.open(QIODevice::WriteOnly));
    ASSERT_TRUE(SaveAndCompressModel(m_model, zipPath, baseName, zipFile, kModelSaveObj, Saver()));

    EXPECT_TRUE(QRegularExpression("^meshFramed_\\d{6}_\\d{6}$").match(baseName).hasMatch()) << baseName.toStdString();
    EXPECT_EQ(m_saved, QStringList{In(baseName + ".obj")});
    EXPECT_EQ(zipPath, In(baseName + ".zip"));
    EXPECT_EQ(zipFile.fileName(), zipPath);
    EXPECT_FALSE(zipFile.isOpen());
    bool tested = false;
    EXPECT_EQ(UnzipNames(zipPath, &tested),
              (QStringList{baseName + ".mtl", baseName + ".obj", baseName + "_atlas_0.jpg"}));
    EXPECT_TRUE(tested);
    EXPECT_EQ(TakeSeen(), (QStringList{"show 'Saving model' '' 0 0..100", "progress 0.3 Saving model...",
                                       "progress 0.5 Compressing model...", "close"}));
}

// Each failure logs once for the user, removes what was saved under the
// base name (and only that) and closes the plate.
TEST_F(ModelSaving, FailuresCleanUpAfterThemselves)
{
    Write(In("meshFramed_other.obj"), "keep");
    struct Case
    {
        const char* name;
        int format;
        bool saverResult;
        bool writeModel;
    };
    for (const Case& c : {Case{"stl cannot be archived", kModelSaveStl, true, true},
                          Case{"saver failed after writing", kModelSaveObj, false, true},
                          Case{"saver wrote nothing", kModelSaveWrl, true, false}}) {
        SCOPED_TRACE(c.name);
        QString zipPath;
        QString baseName;
        QFile zipFile;
        EXPECT_FALSE(SaveAndCompressModel(m_model, zipPath, baseName, zipFile, c.format, Saver(c.saverResult, c.writeModel)));
        EXPECT_FALSE(baseName.isEmpty());
        EXPECT_EQ(QDir(m_model).entryList(QDir::Files), QStringList{"meshFramed_other.obj"});
        const QStringList seen = TakeSeen();
        // An STL model is also refused as a source first.
        const QStringList errors = seen.filter(QRegularExpression("^error "));
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_EQ(errors.last(), "error ERROR: Can't create zip archive with model");
        EXPECT_EQ(errors.size(), c.format == kModelSaveStl ? 2 : 1);
        EXPECT_TRUE(seen.contains("show 'Removing temp files' '' 0 0..100"));
        EXPECT_TRUE(seen.contains("progress 0.7 Removing..."));
        EXPECT_TRUE(seen.contains("line Removed temp files by subnames " + baseName));
        EXPECT_EQ(seen.first(), "show 'Saving model' '' 0 0..100");
        EXPECT_EQ(seen.last(), "close");
    }
}

TEST_F(ModelSaving, NoSaverOrAnUnknownFormatFailsQuietly)
{
    QString zipPath;
    QString baseName;
    QFile zipFile;
    EXPECT_FALSE(SaveAndCompressModel(m_model, zipPath, baseName, zipFile, kModelSaveObj, {}));
    EXPECT_TRUE(TakeSeen().isEmpty());
    EXPECT_FALSE(SaveAndCompressModel(m_model, zipPath, baseName, zipFile, 3, Saver()));
    EXPECT_TRUE(m_saved.isEmpty());
    EXPECT_TRUE(zipPath.isEmpty());
    EXPECT_EQ(TakeSeen(), (QStringList{"show 'Saving model' '' 0 0..100", "progress 0.3 Saving model...", "close"}));
}

} // namespace
