// The road of an imported model through the program's own objects: the
// import service opens it, the mode composes its behaviour, the render
// system shows it; flipped, remeshed (the plate and the time-left overlay
// while the grid improves, held there by the test, never by a clock),
// saved with its camera, reopened from the file, uploaded up to the upload
// dialog and refused a 3D print; an imported textured model uploaded to the
// loopback cloud as its package. Screenshots under screenshots/.
#include "GUI/ui/RevidovuzClass.h"
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Sources/Mesh/TexturedMeshExport/TexturedMeshJsonBin.h"
#include "Sources/Utils/Gzip/Gzip.h"
#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "screens/cloud/upload/UploadDialogView.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/ModelUploadPeer.h"
#include "widgets/numeric/VexaNumericDlg.h"
#include "Sources/Mesh/Import/Service/ImportService.h"
#include "formats/session/file/MeshSessionFile.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "screens/account/SignInGate.h"
#include "screens/cloud/upload/CloudDialogsInstall.h"
#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"
#include "screens/showmesh/importedmeshsettings/VexaImportedMeshSettings.h"
#include "screens/sessionmanager/VexaSessionManager.h"
#include "screens/showmesh/importprocessing/BehaviorImportDataProcessing.h"
#include "tests/screens/showmesh/screen/ScreenFixture.h"
#include "viewmodes/modes/ImportScreenHooks.h"
#include "widgets/progress/ProgressPlatePresenter.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <QTranslator>

#include <condition_variable>
#include <mutex>

namespace {

using namespace showmeshscreentest;
using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

// Holds the remeshing engine when it begins its second relaxation pass (it
// logs that on its own thread) until the test lets it go: the grid is
// improving and a fifth of the way through, whatever the machine's speed.
class EngineGate
{
public:
    EngineGate()
    {
        std::lock_guard<std::mutex> lock(importtest::Hub().mutex);
        importtest::Hub().onLog = [this](const QString& text) {
            if (text != QLatin1String("Relaxation: iteration 1"))
                return;
            std::unique_lock<std::mutex> hold(m_mutex);
            m_held = true;
            m_changed.notify_all();
            m_changed.wait_for(hold, std::chrono::minutes(2), [this] { return m_released; });
        };
    }
    ~EngineGate()
    {
        Release();
        std::lock_guard<std::mutex> lock(importtest::Hub().mutex);
        importtest::Hub().onLog = nullptr;
    }
    bool Held()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_held;
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_released = false;
};

// Counts the upload dialogs shown and closes each without uploading.
class RefuseUploadDialogs : public QObject
{
public:
    RefuseUploadDialogs() { qApp->installEventFilter(this); }
    ~RefuseUploadDialogs() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object->inherits("UploadDialogView")) {
            ++shown;
            QMetaObject::invokeMethod(object, "reject", Qt::QueuedConnection);
        }
        return false;
    }
};

// Sends each upload dialog shown as it proposes the model, keeping the
// proposed title.
class AcceptUploadDialogs : public QObject
{
public:
    explicit AcceptUploadDialogs(QString* title) : m_title(title) { qApp->installEventFilter(this); }
    ~AcceptUploadDialogs() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object->inherits("UploadDialogView")) {
            ++shown;
            auto* view = static_cast<UploadDialogView*>(object);
            *m_title = view->TitleEdit()->text();
            // A model without a title cannot be sent: the dialog would wait.
            if (m_title->isEmpty())
                QMetaObject::invokeMethod(view, "reject", Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(view->UploadButton(), "click", Qt::QueuedConnection);
        }
        return false;
    }

private:
    QString* m_title;
};

class ResultRoad : public ScreenFixture
{
protected:
    static void SetUpTestSuite()
    {
        ScreenFixture::SetUpTestSuite();
        // As start-up does: the cloud flows show the screens' dialogs; and
        // as the main window does: an import opens the mesh-result view.
        InstallCloudDialogs();
        InstallImportScreenHooks();
        LogHub::AddLogListener(&importtest::RecordLog);
    }
    BehaviorShowMeshImpl* Behaviour() const { return static_cast<BehaviorShowMeshImpl*>(screen->GetBehaviour()); }
    QPushButton* StripButton(const char* name) const
    {
        auto* strip = screen->Form().frame_main->findChild<VexaImportedMeshSettings*>();
        return strip ? strip->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
    }
    std::shared_ptr<orbsession::ImportedModelHandler> Handler() const
    {
        return std::dynamic_pointer_cast<orbsession::ImportedModelHandler>(screen->Session());
    }
    // A generated textured OBJ, imported as the main window imports it.
    void ImportTexturedObj()
    {
        importtest::ImportObj(dir, importtest::StretchedSphere(3), true);
        const QString obj = QString::fromStdString(dir.Path()) + QStringLiteral("/model.obj");
        ImportService service;
        service.Create();
        {
            auto reports = ScriptedBoxes::Install();
            service.Import(obj);
            ASSERT_TRUE(QTest::qWaitFor([&] { return GetCurrentViewModeId() == 18 && screen->Session(); }, 60000));
        }
        service.Destroy();
        QCoreApplication::processEvents();
    }
    static bool PlateShown()
    {
        ProgressPlatePresenter* plate = GetProgressPlate().Presenter();
        return plate && plate->IsShown();
    }
    static std::string SaveLogLines()
    {
        std::lock_guard<std::mutex> lock(importtest::Hub().mutex);
        std::string text;
        for (const importtest::LogLine& line : importtest::Hub().lines)
            if (line.text.startsWith(QLatin1String("SaveSession")))
                text += line.text.toStdString() + "; ";
        return text;
    }
};

TEST_F(ResultRoad, AnImportedModelIsFlippedRemeshedSavedReopenedAndUploaded)
{
    ASSERT_NO_FATAL_FAILURE(ImportTexturedObj());
    // The import tells the screen its kind (4); the composed processing
    // part is the imported model's (3).
    EXPECT_EQ(screen->GetResultKind(), 4);
    ASSERT_NE(Behaviour(), nullptr);
    ASSERT_NE(screen->GetDataProcessing(), nullptr);
    EXPECT_EQ(screen->GetDataProcessing()->GetResultKind(), 3);
    EXPECT_TRUE(Behaviour()->HasTexture());
    EXPECT_TRUE(form.btnTextureSM->isChecked());
    EXPECT_TRUE(mesh().IsTextured(0));
    const QImage imported = Picture();
    EXPECT_GT(Covered(imported), 1000) << "the model is drawn";
    Save(WindowPicture(), "road_1_imported");

    // Flip X mirrors the model stretched along +x.
    ASSERT_NE(StripButton("btnFlipX"), nullptr);
    StripButton("btnFlipX")->click();
    const QImage flipped = Picture();
    EXPECT_GT(Difference(imported, flipped), 500) << "the picture changed";
    Save(WindowPicture(), "road_2_flipped");

    // Remeshing to 5 000 vertices; the textures question is answered yes.
    auto* processing = dynamic_cast<BehaviorImportDataProcessing*>(screen->GetDataProcessing());
    ASSERT_NE(processing, nullptr);
    EngineGate gate;
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
    DialogScript options("VexaExportOptionsDialog", {[](QWidget* dialog) {
                             dialog->findChild<QSlider*>(QStringLiteral("sliderVertexBudget"))->setValue(5000);
                             dialog->findChild<QPushButton*>(QStringLiteral("btnYes"))->click();
                         }});
    form.btnOptions->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Held(); }, 120000)) << "the grid's relaxation began";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return overlay().GetText().startsWith(QLatin1String("Estimated left time:")); }, 60000))
        << overlay().GetText().toStdString();
    EXPECT_TRUE(PlateShown());
    EXPECT_FALSE(form.barMeshProcessing->isHidden()) << "Stop is offered";
    EXPECT_TRUE(form.btnBackSM->isHidden());
    Save(WindowPicture(), "road_3_remeshing");
    gate.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Behaviour()->IsProcessingRunning(); }, 120000));
    processing->WaitForTask();
    QCoreApplication::processEvents();
    EXPECT_FALSE(PlateShown());
    const std::shared_ptr<OrbTexturedMesh> working = Handler()->GetSession()->WorkingMesh();
    ASSERT_TRUE(working);
    EXPECT_NEAR(double(working->Positions().size()), 5000.0, 500.0);
    EXPECT_EQ(working->TextureCount(), 0u) << "remeshing drops the texture";
    EXPECT_FALSE(form.btnTextureSM->isEnabled());
    EXPECT_TRUE(form.btnSurfaceSM->isChecked());
    EXPECT_TRUE(form.btnBackSM->isVisible());
    Save(WindowPicture(), "road_4_remeshed");

    // Saved with the camera where the user left it.
    MeshCameraPose pose = mesh().GetCameraPose();
    ASSERT_EQ(pose.target.size(), 3u);
    pose.yaw += 0.6f;
    pose.pitch -= 0.2f;
    pose.distance *= 1.4f;
    mesh().SetCameraPose(pose);
    const QImage turned = Picture();
    const QString file = QString::fromStdString(dir.Path()) + QStringLiteral("/model.vxm");
    {
        auto session = processing->CreateSessionFile();
        ASSERT_TRUE(session->Create(file, processing->GetSessionFileKind()));
        ASSERT_TRUE(Handler()->SaveSession(session.get()));
        session->Close();
    }
    Handler()->SetSessionPath(file);
    Handler()->SetSessionSaved(true);

    // Reopened from the file as the session manager does.
    auto reopened = std::make_shared<orbsession::ImportedModelHandler>();
    reopened->CreateSession();
    {
        ImportedMeshSessionFile session;
        ASSERT_TRUE(session.Open(file, true));
        ASSERT_EQ(reopened->LoadSession(&session), 0);
        session.Close();
    }
    reopened->SetSessionPath(file);
    reopened->SetOpenedFromFile(true);
    reopened->SetSessionSaved(true);
    mesh().SetCameraAngles(0.0f, 0.0f);
    OpenWithSession(32, reopened);
    ASSERT_EQ(GetCurrentViewModeId(), 32);
    ASSERT_EQ(screen->Session(), reopened);
    EXPECT_EQ(reopened->GetSession()->WorkingMesh()->Positions().size(), working->Positions().size());
    const MeshCameraPose back = mesh().GetCameraPose();
    EXPECT_NEAR(back.yaw, pose.yaw, 1e-4);
    EXPECT_NEAR(back.pitch, pose.pitch, 1e-4);
    EXPECT_NEAR(back.distance, pose.distance, 1e-3);
    EXPECT_LT(Difference(turned, Picture()), 200) << "the same view as saved";
    Save(WindowPicture(), "road_5_reopened");

    // The main window's upload reaches the upload dialog of the signed-in
    // user, who closes it.
    auto user = std::make_shared<UserInfo>();
    user->id = QStringLiteral("u-1");
    user->username = QStringLiteral("anna");
    user->jwt = QStringLiteral("token");
    RegService::Instance().SetCurrentUser(user);
    RefuseUploadDialogs uploads;
    bool built = false;
    QObject::connect(screen->GetDataProcessing(), &IBehaviorShowMeshDataProcessing::FinishedUploadingBinarySignal,
                     [&] { built = true; });
    screen->UploadModel(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return built; }, 60000));
    EXPECT_EQ(uploads.shown, 1);
    RegService::Instance().SetCurrentUser(nullptr);

    // An imported model is not printed: no switch, the controls come back.
    SignInGate::Instance().SetState(1);
    QSignalSpy switches(screen, &IModeDialog::SignalSwitchMode);
    screen->OnClick3DPrint();
    EXPECT_FALSE(form.barShowMesh->isEnabled()) << "no command while the print is prepared";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->IsPreparingPrint(); }, 60000));
    QCoreApplication::processEvents();
    EXPECT_EQ(switches.count(), 0);
    EXPECT_EQ(GetCurrentViewModeId(), 32);
    EXPECT_TRUE(form.barShowMesh->isEnabled());
}

// The tool bar's Save hands the session to the session manager's worker,
// where nothing can be drawn: the file still gets the picture of the view
// the user saw, and reopens with the same mesh.
TEST_F(ResultRoad, AnImportedModelSavedOnTheWorkerReopensWithItsMeshAndAPictureOfIt)
{
    ASSERT_NO_FATAL_FAILURE(ImportTexturedObj());
    const QString root = QString::fromStdString(dir.Path()) + QStringLiteral("/storage");
    auto storage = std::make_shared<TemporaryStorage>([root] { return root; });
    ASSERT_TRUE(storage->Create());
    VexaSessionManager manager(storage);
    const QString file = QString::fromStdString(dir.Path()) + QStringLiteral("/saved.vxm");
    Handler()->SetSessionPath(file);
    const size_t faces = Handler()->GetSession()->WorkingMesh()->LiveFaceCount();

    auto boxes = ScriptedBoxes::Install();
    std::vector<bool> done;
    ASSERT_TRUE(manager.SaveInAnotherThread(GetCurrentViewModeId(), [&](bool ok) { done.push_back(ok); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.size() == 1; }, 60000));
    ASSERT_TRUE(done[0]) << "the save failed: " << SaveLogLines();

    orbsession::OrbImportedModelSession reopened;
    ImportedMeshSessionFile session;
    ASSERT_TRUE(session.Open(file, true));
    ASSERT_EQ(reopened.LoadSession(&session), orbsession::kSessionLoaded);
    session.Close();
    ASSERT_TRUE(reopened.WorkingMesh());
    EXPECT_EQ(reopened.WorkingMesh()->LiveFaceCount(), faces);
    EXPECT_EQ(reopened.Preview().size(), QSize(512, 512));
    EXPECT_GT(Covered(reopened.Preview()), 1000) << "the tile shows the model, not a blank";
    Save(reopened.Preview(), "road_saved_preview");

    // A save that cannot be written says why in the log.
    Handler()->GetSession()->SetWorkingMesh(nullptr);
    ASSERT_TRUE(manager.SaveInAnotherThread(GetCurrentViewModeId(), [&](bool ok) { done.push_back(ok); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.size() == 2; }, 60000));
    EXPECT_FALSE(done[1]);
    EXPECT_NE(SaveLogLines().find("SaveSession | No mesh to save"), std::string::npos) << SaveLogLines();
}

TEST_F(ResultRoad, AnImportedTexturedModelReachesTheCloudAsItsPackageAndLinksItsPage)
{
    ASSERT_NO_FATAL_FAILURE(ImportTexturedObj());
    ASSERT_TRUE(Behaviour()->HasTexture());

    // The cloud: the upload with a storage session per announced file, the
    // model's status, the connection check and the model pages.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    velmoratest::ModelUploadPeer peer("model-9");
    ASSERT_TRUE(peer.Start());
    peer.Install();
    peer.Server().Script("GET", "/probe", velmoratest::CloudPeer::Json(200, "ok"));
    CloudEndpoints endpoints = CloudEndpoints::Current();
    endpoints.probeSite = peer.Server().Url(QStringLiteral("/probe"));
    CloudEndpoints::Install(endpoints);
    peer.Server().Script("GET", velmoratest::CloudPeer::InfoPath("u-1", "model-9"),
                         velmoratest::CloudPeer::ModelStatus("processed"));
    const WebSites sitesBefore = WebSites::Current();
    WebSites sites = sitesBefore;
    sites.world = sites.regional = peer.Server().Url(QStringLiteral("/site/"));
    WebSites::Install(sites);
    Settings::General().StagingMode = false;
    auto user = std::make_shared<UserInfo>();
    user->id = QStringLiteral("u-1");
    user->username = QStringLiteral("anna");
    user->alias = QStringLiteral("anna-a");
    user->jwt = QStringLiteral("token");
    user->tokenType = QStringLiteral("JWT");
    RegService::Instance().SetCurrentUser(user);
    SignInGate::Instance().SetState(1);

    // Upload from the screen in the regional edition's language: the
    // texture quality is kept at its proposal, the upload dialog sends the
    // model as it proposes it.
    QTranslator russian;
    ASSERT_TRUE(russian.load(QStringLiteral(VELMORA_CATALOGUE_DIR "/ru.qm")));
    QCoreApplication::installTranslator(&russian);
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);
    int quality = -1;
    QStringList qualityTexts;
    DialogScript qualityDialog("VexaNumericDlg", {[&](QWidget* widget) {
                                   auto* dialog = static_cast<VexaNumericDlg*>(widget);
                                   quality = dialog->Slider()->value();
                                   qualityTexts << dialog->windowTitle();
                                   for (QLabel* label : dialog->findChildren<QLabel*>())
                                       qualityTexts << label->text();
                                   dialog->OkButton()->click();
                               }});
    QString proposedTitle;
    AcceptUploadDialogs upload(&proposedTitle);
    // Frames only on request while the dialogs wait: a continuous render
    // of the software GL driver would starve their answers.
    VexaRender::RenderManager* manager = RenderSystem::Instance().Manager();
    const int updateMode = manager->GetUpdateMode();
    manager->SetUpdateMode(VexaRender::OnDemand);
    bool built = false;
    QObject::connect(screen->GetDataProcessing(), &IBehaviorShowMeshDataProcessing::FinishedUploadingBinarySignal,
                     [&] { built = true; });
    screen->UploadModel(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return built; }, 120000));
    manager->SetUpdateMode(updateMode);
    QCoreApplication::removeTranslator(&russian);
    EXPECT_EQ(qualityDialog.StepsRun(), 1);
    EXPECT_EQ(upload.shown, 1);
    EXPECT_TRUE(qualityTexts.contains(QString::fromUtf8("Качество текстуры")))
        << qualityTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(qualityTexts.contains(QString::fromUtf8("Выберите качество текстуры (%)")))
        << qualityTexts.join(QLatin1Char('|')).toStdString();
    Save(WindowPicture(), "road_6_uploaded");

    // The link shown is the model's page, as every upload road builds it.
    const std::vector<QString> texts = boxes->Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_TRUE(texts.back().contains(user->MakeModelLink(QStringLiteral("model-9")))) << texts.back().toStdString();
    if (!IsRegionalEdition()) {
        EXPECT_TRUE(texts.back().contains(peer.Server().Url(QStringLiteral("/site/u/anna-a/model-9"))))
            << texts.back().toStdString();
    }

    // The package that mesh makes, as the cloud must receive it.
    const std::shared_ptr<OrbTexturedMesh> working = Handler()->GetSession()->WorkingMesh();
    ASSERT_TRUE(working);
    const QByteArray hash = screen->GetDataProcessing()->GetGeometryHash();
    ASSERT_FALSE(hash.isEmpty());
    const std::unique_ptr<TexturedMeshJsonBin> expected =
        ExportTexturedMesh(*working, QStringLiteral("My_3D_model"), false, 2048, false, &hash, quality, false, {});
    ASSERT_TRUE(expected);
    ASSERT_FALSE(expected->textureData.isEmpty());

    // Announced: the binary with its size and source hash, the preview,
    // then one JPEG per texture; the unsaved model has the untitled name.
    const std::vector<QJsonDocument> bodies = peer.UploadBodies();
    ASSERT_EQ(bodies.size(), 1u);
    const QJsonObject attributes = bodies[0].object()["data"].toObject()["attributes"].toObject();
    const QJsonArray files = attributes["files"].toArray();
    QStringList types;
    for (const QJsonValue& file : files)
        types << file.toObject()["type"].toString();
    QStringList wanted{QStringLiteral("c-bin"), QStringLiteral("c-preview")};
    for (int k = 0; k < expected->textureData.size(); ++k)
        wanted << QStringLiteral("c-texture");
    EXPECT_EQ(types, wanted);
    // The title is proposed in the program's language; the package keeps
    // its file name in Latin letters (above).
    EXPECT_EQ(proposedTitle, QString::fromUtf8("Моя 3D-модель"));
    EXPECT_EQ(attributes["meta"].toObject()["name"].toString(), QString::fromUtf8("Моя 3D-модель"));
    ASSERT_FALSE(files.isEmpty());
    const QJsonObject binEntry = files[0].toObject();
    EXPECT_EQ(binEntry["decompressedLength"].toVariant().toLongLong(), expected->binSize)
        << QJsonDocument(binEntry).toJson().toStdString();
    EXPECT_EQ(binEntry["source-sha256"].toString().toUtf8(), hash);

    // Stored: the binary inflates to that mesh's chunk, each texture is a JPEG.
    const QStringList objects = peer.LatestObjects();
    ASSERT_EQ(objects.size(), wanted.size());
    QByteArray inflated;
    ASSERT_TRUE(Gzip::Decompress(peer.Storage().StoredObject(objects[0]), inflated)) << "c-bin is gzip";
    EXPECT_TRUE(inflated == expected->binData) << inflated.size() << " bytes, not the mesh's " << expected->binData.size();
    for (int k = 2; k < objects.size(); ++k) {
        QByteArray jpeg = peer.Storage().StoredObject(objects[k]);
        QBuffer bytes(&jpeg);
        QImageReader reader(&bytes);
        EXPECT_EQ(reader.format(), QByteArray("jpeg")) << objects[k].toStdString();
        EXPECT_FALSE(reader.read().isNull()) << objects[k].toStdString();
    }

    SignInGate::Instance().SetState(0);
    RegService::Instance().SetCurrentUser(nullptr);
    WebSites::Install(sitesBefore);
}

} // namespace
