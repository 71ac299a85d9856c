#include "formats/importedmodel/ImportedModelSession.h"
#include "formats/session/file/MeshSessionFile.h"
#include "formats/session/scan/ScanSessionHandler.h"
#include "formats/session/strategies/SessionKinds.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/FileLocks/VexaLockFile.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "tests/formats/session/strategies/RecordingScreens.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<OrbTexturedMesh> Triangle(float x)
{
    auto mesh = std::make_shared<OrbTexturedMesh>();
    for (int i = 0; i < 3; ++i) {
        mesh->AddPosition({x + i, 0, 0});
        mesh->AddNormal({0, 0, 1});
        mesh->AddVertexRecord(i, i, -1, -1);
    }
    mesh->AddFace(0, 1, 2, -1);
    return mesh;
}

class FileStrategies : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    void SetUp() override
    {
        const QString root = m_dir.filePath("storage");
        m_storage = std::make_shared<TemporaryStorage>([root] { return root; });
        ASSERT_TRUE(m_storage->Create());
    }

    std::shared_ptr<IVexaLockFile> Lock(const QString& path)
    {
        return std::make_shared<lockfile::VexaLockFile>(path);
    }

    // A scan session file holding only a preset of the object (none for an
    // empty name): enough for the choosers, not for a load.
    QString ScanFile(const QString& name, int kind, const QString& object)
    {
        const QString path = m_dir.filePath(name);
        ScannedMeshSessionFile file;
        EXPECT_TRUE(file.Create(path, kind));
        if (!object.isEmpty()) {
            // "Test" stands for any other scan: its preset lives apart.
            const bool other = object == QLatin1String("Test");
            const auto preset = Settings::FusionPreset(other ? "Test" : "Free", object, "F200");
            EXPECT_TRUE(preset) << object.toStdString();
            if (preset) {
                EXPECT_TRUE(file.WritePreset(*preset, true));
            }
        }
        EXPECT_TRUE(file.Close());
        return path;
    }

    static std::shared_ptr<orbsession::ImportedModelHandler> FilledImportHandler()
    {
        auto handler = std::make_shared<orbsession::ImportedModelHandler>();
        handler->CreateSession();
        auto session = handler->GetSession();
        session->SetImportedMesh(Triangle(0));
        session->SetWorkingMesh(Triangle(10));
        QImage preview(4, 4, QImage::Format_RGB32);
        preview.fill(Qt::white);
        session->SetPreview(preview);
        session->sku = "CHAIR-1";
        return handler;
    }

    QTemporaryDir m_dir;
    std::shared_ptr<TemporaryStorage> m_storage;
};

TEST_F(FileStrategies, ScanPresetsSetTheChoosersAsTheirKindAsks)
{
    ScopedScreens screens;
    struct Case
    {
        int kind;
        const char* object;
        bool hasChooser;
        int chooserBefore;
        int status;
        int viewType;
        int chooserAfter;
    };
    // The files hold no fusion, so each load itself fails (2): the view
    // type shows that the chooser step was passed.
    const Case table[] = {
        {2, "Head", true, 0, 2, 29, 1},   {2, "FullBody", true, 0, 2, 29, 2}, {2, "Test", true, 0, 2, 29, 3},
        {2, "Head", false, 0, 2, 0, 0},   {2, "", false, 0, 2, 29, 0},       {3, "Head", true, 3, 2, 31, 3},
        {3, "FullBody", true, 1, 2, 31, 2}, {3, "Object", true, 1, 2, 31, 3}, {3, "Head", false, 0, 2, 0, 0},
    };
    for (const Case& row : table) {
        screens->hasChooser = row.hasChooser;
        screens->scanKind = row.chooserBefore;
        const QString path = ScanFile(QStringLiteral("scan%1.vxm").arg(row.kind), row.kind, row.object);
        const OpenSessionInfo info = CreateSessionByKind(row.kind)->Open(Lock(path), m_storage);
        EXPECT_EQ(info.status, row.status) << row.kind << row.object;
        EXPECT_EQ(info.viewType, row.viewType) << row.kind << row.object;
        EXPECT_FALSE(info.handler);
        EXPECT_EQ(screens->scanKind, row.chooserAfter) << row.kind << row.object;
    }

    ScanFile(QStringLiteral("turntable.vxm"), 1, QStringLiteral("Test"));
    EXPECT_EQ(TurntableSession().Open(Lock(m_dir.filePath("turntable.vxm")), m_storage).viewType, 30);
    EXPECT_EQ(screens->turntableChoice, QStringLiteral("Other"));

    EXPECT_EQ(FusionSession().Open(nullptr, m_storage).status, 3);
    EXPECT_EQ(FusionSession().Open(Lock(m_dir.filePath("absent.vxm")), m_storage).status, 2);
}

TEST_F(FileStrategies, SaveAsRecreatesTheFolderAndTheFileOpensAgain)
{
    ScopedScreens screens;
    auto handler = FilledImportHandler();
    int afterSave = 0;
    handler->SetAfterSaveCallback([&] { ++afterSave; });
    const QString folder = m_dir.filePath("ImportedModels");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const QString path = folder + QStringLiteral("/chair.vxm");
    const auto lock = Lock(path);

    ASSERT_EQ(ImportedModelSession().SaveAs(handler, lock), SaveOk);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(handler->GetSessionPath(), path);
    EXPECT_EQ(handler->GetLockFile(), lock);
    EXPECT_TRUE(handler->IsSessionSaved());
    EXPECT_EQ(afterSave, 1);
    handler->RunAfterSaveCallback();
    EXPECT_EQ(afterSave, 1) << "the callback is cleared after it ran";
    EXPECT_TRUE(screens->messages.isEmpty());

    // A save in place goes to the session's own path.
    handler->SetSessionSaved(false);
    ASSERT_EQ(ImportedModelSession().Save(handler, nullptr), SaveOk);
    EXPECT_TRUE(handler->IsSessionSaved());

    const OpenSessionInfo info = CreateSessionByKind(5)->Open(Lock(path), m_storage);
    ASSERT_EQ(info.status, 0);
    EXPECT_EQ(info.viewType, 32);
    auto opened = std::dynamic_pointer_cast<orbsession::ImportedModelHandler>(info.handler);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->GetSessionPath(), path);
    EXPECT_TRUE(opened->IsSessionSaved());
    EXPECT_TRUE(opened->IsOpenedFromFile());
    EXPECT_EQ(opened->GetSessionSku(), QStringLiteral("CHAIR-1"));
}

TEST_F(FileStrategies, RefusedSavesLeaveTheHandlerAndTheFileAlone)
{
    ScopedScreens screens;
    // Nothing to save: 2 without a message, nothing written.
    auto empty = std::make_shared<orbsession::ScanSessionHandler>();
    empty->CreateSession();
    const QString scanPath = m_dir.filePath("Scans/empty.vxm");
    EXPECT_EQ(FusionSession().SaveAs(empty, Lock(scanPath)), SaveFailed);
    EXPECT_FALSE(QFile::exists(scanPath));
    EXPECT_TRUE(empty->GetSessionPath().isEmpty());
    EXPECT_FALSE(empty->GetLockFile());
    EXPECT_TRUE(screens->messages.isEmpty());
    EXPECT_EQ(FusionSession().SaveAs(nullptr, Lock(scanPath)), SaveFailed);
    EXPECT_EQ(FusionSession().Save(empty, nullptr), SaveFailed) << "no path to save to";

    // A folder that cannot be made: the message names it.
    QFile blocker(m_dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto handler = FilledImportHandler();
    EXPECT_EQ(ImportedModelSession().SaveAs(handler, Lock(m_dir.filePath("blocker/sub/a.vxm"))), SaveFailed);
    ASSERT_EQ(screens->messages.size(), 1);
    EXPECT_EQ(screens->messages[0], m_dir.filePath("blocker/sub"));
    EXPECT_TRUE(handler->GetSessionPath().isEmpty());
    EXPECT_FALSE(handler->IsSessionSaved());
}

} // namespace
