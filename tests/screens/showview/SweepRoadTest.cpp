// What the user meets at the next sign-in after the player's uploads left
// something half done in the cloud: the player's own upload (its upload
// dialog, its result box), then the account signing in with the start-up's
// sweep installed and the program's own message boxes, in each language
// this edition's build carries. The boxes are saved as screenshots below
// the build folder, one per language.
#include "screens/cloud/upload/CloudDialogsInstall.h"

#include "Module/Cloud/Common/BackoffClock.h"
#include "Module/Cloud/Common/Model3DView/Uploading.h"
#include "Module/Cloud/Common/ModelStatus/CheckingClock.h"
#include "Module/Cloud/Common/UploadRecord/SignInSweep.h"
#include "Module/Cloud/Common/UploadService/ModelReplacement.h"
#include "Module/Cloud/Common/UploadService/SweepCloudRequests.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/Module/Cloud/Common/CloudDialogFixture.h"
#include "tests/Module/Filtering/Processors/ProcessorFixture.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/showview/PlayerUploadRig.h"
#include "tests/support/ModelUploadPeer.h"
#include "tests/support/TempDir.h"
#include "widgets/messagebox/BasicStyledMessageBox.h"
#include "widgets/messagebox/MessageBoxPromptHook.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

using cloud::CheckingClock;
using cloud::SteadyCheckingClock;
using cloud::model3dview::Uploading;
using velmoratest::ModelUploadPeer;

velmoratest::SandboxHome g_home;

SharedUserInfo MakeUser()
{
    return velmoratest::MakeCloudUser(QStringLiteral("user-7"), QStringLiteral("ann-scans"));
}

// The catalogues this build carries: the regional edition Russian only,
// the world edition English as well.
QStringList Languages()
{
    QStringList languages;
    for (const QString& code : {QStringLiteral("en"), QStringLiteral("ru")})
        if (Translator::Instance()->SetLanguage(code))
            languages << code;
    return languages;
}

class SweepRoad : public KeptBuild
{
protected:
    static void SetUpTestSuite()
    {
        KeptBuild::SetUpTestSuite();
        // As the start-up does: the program's boxes, and the sweep at sign-in.
        InstallMessageBoxPromptHook();
        cloud::uploadrecord::SweepRecordAtSignIn([](const SharedUserInfo& user) { return cloud::MakeSweepCloud(user); });
    }

    void SetUp() override
    {
        KeptBuild::SetUp();
        if (IsSkipped())
            return;
        InstallCloudDialogs();
        CheckingClock::Install(std::make_shared<SteadyCheckingClock>(1000.0));
        Uploading::SetDefaultRetryDelayUnit(1);
        m_player.Prepare(m_dir);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        m_peer.NumberModels();
        m_peer.KeepSkus();
        QFile::remove(DataPaths::UploadRecordFile(MakeUser()->id));
        RegService::Instance().SetCurrentUser(MakeUser());
    }
    void TearDown() override
    {
        m_peer.SetRefusal(nullptr);
        RegService::Instance().SetCurrentUser(nullptr);
        CheckingClock::Install(std::make_shared<SteadyCheckingClock>());
        Uploading::SetDefaultRetryDelayUnit(1000);
        KeptBuild::TearDown();
    }

    // The file bar's upload, the dialog's Upload, and the box that tells the end.
    QString Upload(const QString& title)
    {
        const std::vector<QString> boxes = m_player.Upload(title);
        return boxes.empty() ? QString() : boxes.back();
    }

    // The account signs in (the program is started again): every box the
    // sweep tells is saved as it shows, then closed.
    QStringList SignIn(const QString& shot)
    {
        QStringList texts;
        const QString shots = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
        QDir().mkpath(shots);
        std::vector<velmoratest::ShowScript::Step> steps;
        for (int k = 0; k < 4; ++k)
            steps.push_back([&texts, shots, shot, k](QWidget* widget) {
                auto* box = static_cast<BasicStyledMessageBox*>(widget);
                texts << box->Text();
                const QString name = QStringLiteral("%1-%2-%3.png")
                                         .arg(shot, Translator::Instance()->CurrentLanguage())
                                         .arg(k);
                EXPECT_TRUE(box->grab().toImage().save(shots + QLatin1Char('/') + name)) << name.toStdString();
                box->close();
            });
        velmoratest::ShowScript boxes("BasicStyledMessageBox", steps);
        RegService::Instance().NotifyLogIn();
        EXPECT_TRUE(velmoratest::WaitInEventLoop([] { return cloud::uploadrecord::WaitForSignInSweep(0); }, 240));
        // The boxes are posted to this thread and shown one after another.
        velmoratest::WaitInEventLoop([&] { return false; }, 2);
        return texts;
    }

    velmoratest::TempDir m_dir;
    velmoratest::PlayerUploadRig m_player;
    ModelUploadPeer m_peer;
};

// The user was told the upload had not finished; the cloud held every file
// after all (the answers to the last of each file lost, and the cloud
// silent about the model while the upload ended): the next sign-in tells
// the user the model is in the account, with its link.
TEST_F(SweepRoad, AModelTheUserWasToldHadFailedIsShownInTheAccountAtTheNextSignIn)
{
    using velmoratest::StoragePeer;
    const bool multiPart = cloud::model3dview::EditionUploadPath() == cloud::model3dview::UploadPath::multiPart;
    // The storage's retries follow each other at once.
    network::BackoffClock::SetScale(0.001);
    for (const QString& language : Languages()) {
        SCOPED_TRACE(language.toStdString());
        ASSERT_TRUE(Translator::Instance()->SetLanguage(language));
        const int request = int(m_peer.UploadBodies().size()) + 1;
        const QByteArray model = "model-9-" + QByteArray::number(request);
        if (multiPart)
            m_peer.LoseAnswers("POST", "/multipart/api/files/multipart-complete", 1000);
        // Each file is stored whole, its last chunk never answered and every
        // ask after it refused.
        m_peer.SetStorageFaults([request](int number, int) {
            return number == request ? std::vector<StoragePeer::Step>{StoragePeer::Sticky(StoragePeer::Silent())}
                                     : std::vector<StoragePeer::Step>{};
        });
        m_peer.SetRefusal([model](const ModelUploadPeer::Request& request, ModelUploadPeer::Response& answer) {
            if (!request.target.startsWith("/api/files/info/user-7/" + model))
                return false;
            answer.status = 400;
            return true;
        });
        const QString failed = Upload(QStringLiteral("Lamp"));
        EXPECT_FALSE(failed.contains(QStringLiteral("ann-scans/"))) << "told it failed: " << failed.toStdString();
        m_peer.SetRefusal(nullptr);
        m_peer.SetStorageFaults(nullptr);
        m_peer.LoseAnswers("POST", "/multipart/api/files/multipart-complete", 0);
        ASSERT_TRUE(m_peer.IsModelComplete(model));
        const QStringList told = SignIn(QStringLiteral("sweep-road-whole-model"));
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(QStringLiteral("ann-scans/") + QString::fromUtf8(model))) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(TranslatorMessage::Tr(QStringLiteral("#UploadTurnedOutWhole")).section(QStringLiteral("%1"), 0, 0)));
        EXPECT_TRUE(m_peer.IsModelComplete(model)) << "the model stays";
    }
    network::BackoffClock::SetScale(1.0);
}

// The create request's answer lost, and another empty model of the title
// in the account: nothing is removed, and the user is told where an empty
// model may be.
TEST_F(SweepRoad, AnEmptyModelThatCannotBeToldApartIsNamedToTheUser)
{
    const QByteArray create = cloud::model3dview::EditionUploadPath() == cloud::model3dview::UploadPath::multiPart
                                  ? "/multipart/api/files"
                                  : "/api/files";
    int number = 0;
    for (const QString& language : Languages()) {
        SCOPED_TRACE(language.toStdString());
        ASSERT_TRUE(Translator::Instance()->SetLanguage(language));
        const QString title = QStringLiteral("Vase %1").arg(++number);
        m_peer.AddPendingModel("other-" + QByteArray::number(number), title.toUtf8(),
                               double(QDateTime::currentMSecsSinceEpoch()), 0);
        m_peer.LoseAnswers("POST", create, 1);
        auto creates = std::make_shared<int>(0);
        m_peer.SetRefusal([create, creates](const ModelUploadPeer::Request& request, ModelUploadPeer::Response& answer) {
            if (request.method != "POST" || request.target.split('?').front() != create || (*creates)++ == 0)
                return false;
            answer.status = 403;
            answer.body = R"({"errors":[{"title":"Forbidden","status":"403","code":403}]})";
            return true;
        });
        Upload(title);
        m_peer.SetRefusal(nullptr);
        const size_t models = m_peer.Models().size();
        const QStringList told = SignIn(QStringLiteral("sweep-road-empty-model"));
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(title)) << told[0].toStdString();
        EXPECT_EQ(m_peer.Models().size(), models) << "nothing removed";
    }
}

// A replacement the cloud left unfinished, then changed by the user in the
// cloud browser (the new model given a SKU of its own): the sign-in moves
// nothing and tells the user which model holds what.
TEST_F(SweepRoad, AReplacementTheUserChangedSinceIsLeftAndTheUserIsToldWhoHoldsWhat)
{
    int number = 0;
    for (const QString& language : Languages()) {
        SCOPED_TRACE(language.toStdString());
        ASSERT_TRUE(Translator::Instance()->SetLanguage(language));
        ++number;
        const QByteArray oldId = "old-" + QByteArray::number(number);
        const QByteArray newId = "new-" + QByteArray::number(number);
        const QByteArray sku = "CH-" + QByteArray::number(number);
        m_peer.AddModel(oldId, sku, "Chair");
        m_peer.AddModel(newId, "", "Chair, new");
        UploadService service;
        service.SetUserInfo(MakeUser());
        m_peer.RefuseDeletes(1000);
        ModelUploadPeer::Response unavailable;
        unavailable.status = 503;
        m_peer.Server().Script("GET", "/api/files/info/user-7/" + sku, unavailable);
        EXPECT_EQ(cloud::CompleteModelReplacement(service, QString::fromUtf8(newId),
                                                  {QString::fromUtf8(oldId), QString::fromUtf8(sku)}, 0)
                      .code,
                  cloud::ReplacementCode::unfinished);
        m_peer.RefuseDeletes(0);
        m_peer.Server().Script("GET", "/api/files/info/user-7/" + sku, std::vector<ModelUploadPeer::Response>());
        CloudModelParams none;
        CloudModelParams own;
        own.alias = QStringLiteral("NEW-%1").arg(number);
        ASSERT_TRUE(service.UpdateModel(QString::fromUtf8(newId), none, own));
        const QStringList told = SignIn(QStringLiteral("sweep-road-replacement"));
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(QString::fromUtf8(sku))) << told[0].toStdString();
        EXPECT_EQ(m_peer.Sku(oldId), sku);
        EXPECT_EQ(m_peer.Sku(newId), own.alias.toUtf8());
    }
}

} // namespace
