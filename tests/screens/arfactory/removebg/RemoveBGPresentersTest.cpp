#include "screens/arfactory/presenters/CreateHologramStep2Presenter.h"
#include "screens/arfactory/views/CreateHologramStep2View.h"
#include "screens/arfactory/removebg/AccountSaver.h"
#include "screens/arfactory/removebg/RemoveBGMainPresenters.h"
#include "screens/arfactory/removebg/RemoveBGRegPresenters.h"
#include "screens/arfactory/removebg/RemoveBGViewForm.h"

#include "formats/session/photo/ARSessionData.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/Module/Cloud/Common/Model3DView/UploadFixture.h"
#include "tests/screens/arfactory/removebg/RemoveBgPeer.h"
#include "tests/support/ModelUploadPeer.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;
using velmoratest::CloudPeer;
using velmoratest::RemoveBgRoutes;
using velmoratest::WaitUntil;

namespace {

QString Tr(const char* key)
{
    return TranslatorMessage::Tr(QLatin1String(key));
}

QByteArray Account(int total)
{
    return QStringLiteral(R"({"data":{"attributes":{"credits":{"total":%1,"subscription":%1,"payg":0},"api":{"free_calls":0}}}})")
        .arg(total)
        .toUtf8();
}

const QByteArray kRejected = R"({"errors":[{"title":"API Key invalid"}]})";

constexpr int kWidth = 64;
constexpr int kHeight = 48;
const cv::Rect kKeep(10, 8, 20, 16);

// The service's reply for one frame: its mask opaque inside kKeep (an
// empty box: a fully transparent mask, which the import refuses).
CloudPeer::Response MaskReply(const cv::Rect& keep = kKeep)
{
    cv::Mat mask(kHeight, kWidth, CV_8UC1, cv::Scalar(0));
    mask(keep).setTo(255);
    std::vector<uchar> png;
    cv::imencode(".png", mask, png);
    return RemoveBgRoutes::Zip(velmoratest::ZipOf(
        {{"mask.png", QByteArray(reinterpret_cast<const char*>(png.data()), static_cast<int>(png.size()))}}));
}

// A dialog's script step clicking its button of that object name.
DialogScript::Step Click(const char* name)
{
    return [name](QWidget* dialog) {
        if (auto* button = dialog->findChild<QAbstractButton*>(QLatin1String(name)))
            button->click();
    };
}

// The how-to dialog answered: agreed (its box checked as asked) or cancelled.
DialogScript::Step HowTo(bool agree, bool dontShowAgain)
{
    return [=](QWidget* dialog) {
        if (auto* box = dialog->findChild<QCheckBox*>())
            box->setChecked(dontShowAgain);
        auto* dlg = static_cast<QDialog*>(dialog);
        agree ? dlg->accept() : dlg->reject();
    };
}

class RemoveBGPresenters : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru"))); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_peer.Start());
        m_routes = std::make_unique<RemoveBgRoutes>(m_peer);
        m_user = std::make_shared<UserInfo>();
        m_user->id = QStringLiteral("id-ann");
        m_user->alias = QStringLiteral("ann");
        m_user->jwt = QStringLiteral("token-ann");
        RegService::Instance().SetCurrentUser(m_user);
        RemoveBG::AccountSaver::RemoveApiKey(m_user.get());
        m_replies = m_dir.filePath(QStringLiteral("replies"));
        auto* settings = UserSettings::Instance();
        settings->SetValue(QStringLiteral("RemoveBgPath"), m_replies);
        settings->SetValue(QStringLiteral("ShowBackRemovedSuccessfully"), true);
        settings->SetValue(QStringLiteral("DontShowHowToRemoveBG"), false);
        MakeSession(3);
    }

    void TearDown() override
    {
        UserSettings::Instance()->SetValue(QStringLiteral("RemoveBgPath"), QString());
        RegService::Instance().SetCurrentUser(nullptr);
        VexaImgProc::GetImgProcLib()->Reset();
        VexaImgProc::GetImgProcLib()->ClearState();
    }

    void MakeSession(int frames)
    {
        auto engine = VexaImgProc::GetImgProcLib();
        ASSERT_TRUE(engine->Reset());
        engine->ClearState();
        for (int i = 0; i < frames; ++i)
            ASSERT_TRUE(engine->Caches().AddFrame(cv::Mat(kHeight, kWidth, CV_8UC3, cv::Scalar(i, 100, 200))));
        m_temp = vstreams::MakeTempFolder(m_dir.filePath(QStringLiteral("temp%1").arg(frames)).toStdString());
        ASSERT_TRUE(m_temp);
        m_session = std::make_shared<orbsession::Photo3DSessionHandler>(m_temp);
        m_session->CreateSession();
        m_session->SetSessionPath(m_dir.filePath(QStringLiteral("shoe.vxm")));
        m_session->SetSessionSaved(true);
        m_arData = std::make_shared<ARSessionData>();
    }

    template <class Presenter>
    std::shared_ptr<Presenter> Make()
    {
        auto presenter = Presenter::Create(m_session, m_arData, nullptr);
        presenter->SetNextCallback([this] { ++m_next; });
        presenter->SetBackCallback([this] { ++m_back; });
        presenter->SetClosedCallback([this] { ++m_closed; });
        presenter->SetKeyAcceptedCallback([this] { ++m_accepted; });
        return presenter;
    }

    void StoreKey(const QString& key) { ASSERT_TRUE(RemoveBG::AccountSaver::SaveApiKey(key, m_user.get())); }
    QString StoredKey() const { return RemoveBG::AccountSaver::GetApiKey(m_user.get()); }

    // A removal page shown with the stored key and the credits answered.
    std::shared_ptr<CreateHologramRemoveBGPresenter> ShownRemovalPage(int credits)
    {
        StoreKey(QStringLiteral("stored-key"));
        m_routes->ScriptAccount({RemoveBgRoutes::Json(200, Account(credits))});
        auto presenter = Make<CreateHologramRemoveBGPresenter>();
        presenter->Show();
        return presenter;
    }

    size_t RemovalRequests() const { return m_routes->RemovalRequests().size(); }

    void Screenshot(QWidget* page, const char* name)
    {
        const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
        QDir().mkpath(folder);
        page->adjustSize();
        EXPECT_TRUE(page->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    }

    // The session's 3D View goes to the loopback cloud as a hologram: its
    // request names the AR masks and the AR plane, and every file is stored.
    void ExpectHologramUploaded()
    {
        velmoratest::ModelUploadPeer cloud;
        ASSERT_TRUE(cloud.Start());
        cloud.Install();
        uploadtest::Outcome outcome;
        cloud::model3dview::GeneratorInput input;
        input.sessionHandler = m_session;
        input.engine = VexaImgProc::GetImgProcLib();
        input.tempFolder = m_temp;
        input.previewSize = 400;
        input.startFrame = 0;
        input.skipChecking = true;
        input.pollingDelegate = std::make_shared<uploadtest::ScriptedPolling>();
        input.progressDelegate = std::make_shared<uploadtest::RecordingProgress>();
        input.resultCallback = outcome.Callback();
        {
            cloud::model3dview::Generator generator(cloud::model3dview::UploadPath::storageLinks);
            generator.Start(input);
        }
        const cloud::model3dview::GeneratorResult result = outcome.Only();
        ASSERT_EQ(result.code, 0) << result.pollingCode << " " << result.preparingCode << " " << result.uploadingCode;
        const auto bodies = cloud.UploadBodies();
        ASSERT_EQ(bodies.size(), 1u);
        const QJsonObject attributes = bodies[0].object().value("data").toObject().value("attributes").toObject();
        QStringList types;
        for (const QJsonValue& file : attributes.value("files").toArray())
            types << file.toObject().value("type").toString();
        EXPECT_TRUE(types.contains(QStringLiteral("c-ar-masks"))) << types.join(' ').toStdString();
        const QJsonObject meta = attributes.value("meta").toObject();
        EXPECT_TRUE(meta.value("capabilities").toArray().contains(QStringLiteral("ar_3dview")));
        EXPECT_EQ(meta.value("ar3dviewProps").toObject().value("planeSize").toArray().size(), 2);
        EXPECT_TRUE(cloud.IsModelComplete("model-9"));
    }

    QTemporaryDir m_dir;
    CloudPeer m_peer;
    std::unique_ptr<RemoveBgRoutes> m_routes;
    std::shared_ptr<UserInfo> m_user;
    QString m_replies;
    std::shared_ptr<vstreams::ITempFolder> m_temp;
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    std::shared_ptr<ARSessionData> m_arData;
    int m_next = 0;
    int m_back = 0;
    int m_closed = 0;
    int m_accepted = 0;
};

TEST_F(RemoveBGPresenters, CreditsAreCheckedBeforeTheChargeQuestion)
{
    MakeSession(36);
    struct Case
    {
        int credits;
        std::vector<QString> texts; // after the page opened
    };
    const Case cases[] = {
        {36, {Tr("#CreditsWillBeCharged").arg(QStringLiteral("36.00"))}},
        {35, {Tr("#NotEnoughCredits")}},
    };
    for (const Case& c : cases) {
        auto presenter = ShownRemovalPage(c.credits);
        EXPECT_EQ(presenter->PageView()->GetApiKey(), QStringLiteral("stored-key"));
        m_routes->ScriptAccount({RemoveBgRoutes::Json(200, Account(c.credits))});
        // The folder chooser continues; the charge is declined.
        DialogScript chooser("ChooseFolderDialog", {Click("btnContinue")});
        auto boxes = ScriptedBoxes::Install({BoxAnswer::Second});
        presenter->OnUseRemoveBGClicked();
        EXPECT_EQ(chooser.StepsRun(), 1);
        EXPECT_EQ(boxes->Texts(), c.texts) << c.credits;
        ASSERT_FALSE(boxes->Texts().empty());
        EXPECT_FALSE(boxes->Texts()[0].startsWith(QLatin1Char('#'))) << "catalogue text, not its key";
        EXPECT_EQ(RemovalRequests(), 0u) << "nothing starts";
        EXPECT_TRUE(presenter->PageView()->isEnabled());
    }
}

TEST_F(RemoveBGPresenters, CancelledFolderChooserStartsNothing)
{
    auto presenter = ShownRemovalPage(50);
    m_routes->ScriptAccount({RemoveBgRoutes::Json(200, Account(50))});
    DialogScript chooser("ChooseFolderDialog", {Click("btnCancel")});
    auto boxes = ScriptedBoxes::Install();
    presenter->OnUseRemoveBGClicked();
    EXPECT_EQ(chooser.StepsRun(), 1);
    EXPECT_TRUE(boxes->Texts().empty());
    EXPECT_EQ(RemovalRequests(), 0u);
}

TEST_F(RemoveBGPresenters, KeyChangesAndAccountFailures)
{
    auto presenter = ShownRemovalPage(50);
    auto* view = presenter->PageView();

    struct Case
    {
        const char* name;
        CloudPeer::Response reply;
        QString text;
    };
    const Case cases[] = {
        {"rejected", RemoveBgRoutes::Json(403, kRejected), Tr("#ApiKeyNotExist")},
        {"malformed", RemoveBgRoutes::Json(200, "{\"data\":"), Tr("#CantUpdateAccountInformation")},
        {"server error", RemoveBgRoutes::Json(400, kRejected), Tr("#CantUpdateAccountInformation")},
    };
    for (const Case& c : cases) {
        m_routes->ScriptAccount({c.reply});
        auto boxes = ScriptedBoxes::Install();
        view->SetApiKey(QStringLiteral("typed-key"));
        presenter->OnUpdateApiKeyClicked();
        EXPECT_EQ(boxes->Texts(), std::vector<QString>{c.text}) << c.name;
        EXPECT_EQ(view->GetApiKey(), QStringLiteral("stored-key")) << c.name;
        EXPECT_EQ(StoredKey(), QStringLiteral("stored-key")) << c.name;
        EXPECT_TRUE(view->isEnabled());
    }

    m_routes->ScriptAccount({RemoveBgRoutes::Json(200, Account(7))});
    view->SetApiKey(QStringLiteral("new-key"));
    auto silent = ScriptedBoxes::Install();
    presenter->OnUpdateApiKeyClicked();
    EXPECT_TRUE(silent->Texts().empty());
    EXPECT_EQ(StoredKey(), QStringLiteral("new-key"));
    EXPECT_EQ(m_routes->AccountRequests().back().headers.value("x-api-key"), QByteArray("new-key"));
    for (const QString& line : velmoratest::TakeLogLines())
        EXPECT_FALSE(line.contains(QLatin1String("-key"))) << "a key reached the log: " << line.toStdString();
}

TEST_F(RemoveBGPresenters, RemovalChargesTheStoredKeyNotTheTypedOne)
{
    auto presenter = ShownRemovalPage(50);
    presenter->PageView()->SetApiKey(QStringLiteral("typed-unsaved"));
    m_routes->ScriptAccount({RemoveBgRoutes::Json(200, Account(50))});
    {
        DialogScript chooser("ChooseFolderDialog", {Click("btnContinue")});
        auto declined = ScriptedBoxes::Install({BoxAnswer::Second});
        presenter->OnUseRemoveBGClicked();
        EXPECT_EQ(m_routes->AccountRequests().back().headers.value("x-api-key"), QByteArray("stored-key"));
        EXPECT_EQ(presenter->PageView()->GetApiKey(), QStringLiteral("stored-key"));
    }

    RemoveBG::AccountSaver::RemoveApiKey(m_user.get());
    const size_t asked = m_routes->AccountRequests().size();
    auto noKey = ScriptedBoxes::Install();
    presenter->OnUseRemoveBGClicked();
    EXPECT_EQ(noKey->Texts(), std::vector<QString>{Tr("#CantUpdateAccountInformation")});
    EXPECT_EQ(m_routes->AccountRequests().size(), asked);
}

TEST_F(RemoveBGPresenters, ResetRemovesTheKeyAndGoesBack)
{
    auto presenter = ShownRemovalPage(50);
    {
        auto no = ScriptedBoxes::Install({BoxAnswer::Second});
        presenter->OnResetAccountClicked();
        EXPECT_EQ(StoredKey(), QStringLiteral("stored-key"));
        EXPECT_EQ(m_back, 0);
    }
    auto yes = ScriptedBoxes::Install({BoxAnswer::First});
    presenter->OnResetAccountClicked();
    EXPECT_EQ(yes->Texts(), std::vector<QString>{Tr("#AreYouSureToReset")});
    EXPECT_TRUE(StoredKey().isEmpty());
    EXPECT_TRUE(presenter->PageView()->GetApiKey().isEmpty());
    EXPECT_EQ(m_back, 1);
}

TEST_F(RemoveBGPresenters, AccountPageWithAStoredKeyNeverOpens)
{
    StoreKey(QStringLiteral("stored-key"));
    auto create = Make<CreateHologramRemoveBGRegPresenter>();
    auto edit = Make<EditHologramRemoveBGRegPresenter>();
    DialogScript howTo("HowToUseRemoveBGView", {HowTo(false, false)});
    create->Show();
    edit->Show();
    EXPECT_EQ(m_accepted, 2);
    EXPECT_EQ(howTo.StepsRun(), 0);
    EXPECT_FALSE(create->PageView()->isVisible());
    EXPECT_FALSE(edit->PageView()->isVisible());
}

TEST_F(RemoveBGPresenters, AccountPageHowToAndKeyEntry)
{
    auto presenter = Make<EditHologramRemoveBGRegPresenter>();
    {
        DialogScript howTo("HowToUseRemoveBGView", {HowTo(false, true)});
        presenter->Show();
        EXPECT_EQ(howTo.StepsRun(), 1);
        EXPECT_EQ(m_back, 1);
        EXPECT_FALSE(presenter->PageView()->isVisible());
        EXPECT_FALSE(UserSettings::Instance()->GetBool(QStringLiteral("DontShowHowToRemoveBG"), false));
    }
    {
        DialogScript howTo("HowToUseRemoveBGView", {HowTo(true, true)});
        presenter->Show();
        EXPECT_EQ(howTo.StepsRun(), 1);
        EXPECT_TRUE(presenter->PageView()->isVisible());
        EXPECT_TRUE(UserSettings::Instance()->GetBool(QStringLiteral("DontShowHowToRemoveBG"), false));
    }
    Screenshot(presenter->PageView(), "edit_account_page");

    auto* view = presenter->PageView();
    m_routes->ScriptAccount({RemoveBgRoutes::Json(403, kRejected)});
    for (const char* key : {"", "rejected-key"}) {
        view->SetApiKey(QLatin1String(key));
        auto boxes = ScriptedBoxes::Install();
        presenter->OnAPIKeySubmitClicked();
        EXPECT_EQ(boxes->Texts(), std::vector<QString>{Tr("#ApiKeyNotExist")}) << key;
        EXPECT_TRUE(StoredKey().isEmpty()) << key;
        EXPECT_EQ(m_accepted, 0);
    }
    EXPECT_EQ(m_routes->AccountRequests().size(), 1u) << "an empty key is not sent";

    m_routes->ScriptAccount({RemoveBgRoutes::Json(200, Account(3))});
    view->SetApiKey(QStringLiteral("good-key"));
    auto none = ScriptedBoxes::Install();
    presenter->OnAPIKeySubmitClicked();
    EXPECT_TRUE(none->Texts().empty());
    EXPECT_EQ(StoredKey(), QStringLiteral("good-key"));
    EXPECT_EQ(m_accepted, 1);
    EXPECT_EQ(m_next, 0) << "the edit account page has no way on but an accepted key";
}

// Runs a removal of the three frames from the shown page up to its end.
void StartRemoval(CreateHologramRemoveBGPresenter& presenter, RemoveBgRoutes& routes)
{
    routes.ScriptAccount({RemoveBgRoutes::Json(200, Account(50))});
    DialogScript chooser("ChooseFolderDialog", {Click("btnContinue")});
    presenter.OnUseRemoveBGClicked();
}

TEST_F(RemoveBGPresenters, RefusedFrameRetriedThenImported)
{
    auto presenter = ShownRemovalPage(50);
    m_routes->ScriptRemoval({MaskReply(), RemoveBgRoutes::Json(402, R"({"errors":[{"title":"Insufficient credits"}]})"),
                             MaskReply(), MaskReply()});
    // Charge: yes; error dialog: Retry; success box: Continue with its box checked.
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First, BoxAnswer::First, BoxAnswer::First});
    StartRemoval(*presenter, *m_routes);
    EXPECT_FALSE(presenter->PageView()->isEnabled()) << "disabled while the removal runs";
    ASSERT_TRUE(WaitUntil([&] { return boxes->Texts().size() >= 2; }));
    const QString error = boxes->Texts()[1];
    EXPECT_EQ(error, Tr("#RemovingBGError").arg(QStringLiteral("Insufficient credits")).arg(1).arg(3));
    ASSERT_TRUE(WaitUntil([&] { return boxes->Texts().size() >= 3; }));
    EXPECT_EQ(boxes->Texts()[2], Tr("#BackRemovedFromImages"));
    ASSERT_TRUE(WaitUntil([&] { return m_next == 1; }));
    EXPECT_EQ(RemovalRequests(), 4u) << "only the refused and the unreached frame again";
    ASSERT_EQ(boxes->Texts().size(), 4u);
    EXPECT_EQ(boxes->Texts()[3], Tr("#ImportPngsSucceeded"));
    EXPECT_TRUE(presenter->PageView()->isEnabled());
    ASSERT_TRUE(m_arData->masks);
    EXPECT_TRUE(m_arData->useMasksInAR);
    EXPECT_EQ(m_arData->maskBoundary, (std::array<int32_t, 4>{{kKeep.x, kKeep.y, kKeep.width, kKeep.height}}));
    Screenshot(presenter->PageView(), "create_removal_page");
}

TEST_F(RemoveBGPresenters, SuccessMessageCanBeSwitchedOff)
{
    auto presenter = ShownRemovalPage(50);
    m_routes->ScriptRemoval({MaskReply()});
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First, BoxAnswer::First});
    StartRemoval(*presenter, *m_routes);
    // The next box is the success message: its "do not show again" ticked.
    boxes->SetBeforeAnswer([] {
        if (QWidget* box = QApplication::activeModalWidget())
            if (auto* check = box->findChild<QCheckBox*>())
                check->setChecked(true);
    });
    ASSERT_TRUE(WaitUntil([&] { return m_next == 1; }));
    EXPECT_EQ(boxes->Texts()[1], Tr("#BackRemovedFromImages"));
    EXPECT_FALSE(UserSettings::Instance()->GetBool(QStringLiteral("ShowBackRemovedSuccessfully"), true));

    // The next run imports without the message.
    auto second = ScriptedBoxes::Install({BoxAnswer::First});
    StartRemoval(*presenter, *m_routes);
    ASSERT_TRUE(WaitUntil([&] { return m_next == 2; }));
    EXPECT_EQ(second->Texts(), (std::vector<QString>{Tr("#CreditsWillBeCharged").arg(QStringLiteral("3.00")),
                                                     Tr("#ImportPngsSucceeded")}));
}

TEST_F(RemoveBGPresenters, CancelledRunImportsNothing)
{
    auto presenter = ShownRemovalPage(50);
    m_routes->ScriptRemoval({RemoveBgRoutes::Json(402, R"({"errors":[{"title":"Down"}]})")});
    // Charge: yes; error: Cancel; "really?": no; error again: closed (counts as Cancel); "really?": yes.
    auto boxes = ScriptedBoxes::Install(
        {BoxAnswer::First, BoxAnswer::Second, BoxAnswer::Second, BoxAnswer::Escape, BoxAnswer::First});
    StartRemoval(*presenter, *m_routes);
    ASSERT_TRUE(WaitUntil([&] { return boxes->Texts().size() >= 5; }));
    ASSERT_TRUE(WaitUntil([&] { return presenter->PageView()->isEnabled(); }));
    const QString error = Tr("#RemovingBGError").arg(QStringLiteral("Down")).arg(0).arg(3);
    EXPECT_EQ(boxes->Texts(), (std::vector<QString>{Tr("#CreditsWillBeCharged").arg(QStringLiteral("3.00")), error,
                                                    Tr("#CancelRemoveBGProcess"), error,
                                                    Tr("#CancelRemoveBGProcess")}));
    QApplication::processEvents();
    EXPECT_FALSE(m_arData->masks);
    EXPECT_EQ(m_next, 0);
}

TEST_F(RemoveBGPresenters, FailedImportMovesOnWhenMasksAreInUse)
{
    auto presenter = ShownRemovalPage(50);
    UserSettings::Instance()->SetValue(QStringLiteral("ShowBackRemovedSuccessfully"), false);
    const QString failed = Tr("#ImportPngsFailed").section(QLatin1Char('%'), 0, 0);
    struct Run
    {
        bool transparent; // a fully transparent mask, which the import refuses
        int nextAfter;
    };
    // No masks yet: a failed import stays; then masks in use: it moves on.
    for (const Run run : {Run{true, 0}, Run{false, 1}, Run{true, 2}}) {
        m_routes->ScriptRemoval({MaskReply(run.transparent ? cv::Rect(0, 0, 0, 0) : kKeep)});
        auto boxes = ScriptedBoxes::Install({BoxAnswer::First});
        StartRemoval(*presenter, *m_routes);
        ASSERT_TRUE(WaitUntil([&] { return boxes->Texts().size() >= 2; }));
        QApplication::processEvents();
        EXPECT_EQ(boxes->Texts()[1].startsWith(failed), run.transparent) << boxes->Texts()[1].toStdString();
        EXPECT_EQ(m_next, run.nextAfter);
        EXPECT_TRUE(presenter->PageView()->isEnabled());
    }
}

TEST_F(RemoveBGPresenters, RoutingOfThePages)
{
    StoreKey(QStringLiteral("stored-key"));
    m_routes->ScriptAccount({RemoveBgRoutes::Json(200, Account(50))});
    auto createMain = Make<CreateHologramRemoveBGPresenter>();
    auto editMain = Make<EditHologramRemoveBGPresenter>();
    auto createReg = Make<CreateHologramRemoveBGRegPresenter>();
    auto editReg = Make<EditHologramRemoveBGRegPresenter>();

    createMain->OnCreateHologramClicked();
    createReg->OnCreateHologramClicked();
    EXPECT_EQ(m_next, 2);
    for (auto* page : std::initializer_list<RemoveBGPresenterBase*>{createMain.get(), editMain.get(), createReg.get(),
                                                                    editReg.get()}) {
        auto* back = page->GetView()->findChild<QAbstractButton*>(QStringLiteral("btnBack"));
        ASSERT_TRUE(back);
        back->click();
    }
    EXPECT_EQ(m_back, 4);
    // The edit pages offer no create-hologram button.
    for (auto* view : std::initializer_list<QWidget*>{editMain->PageView(), editReg->PageView()}) {
        for (auto* button : view->findChildren<QPushButton*>())
            EXPECT_NE(button->objectName(), QStringLiteral("btnCreateHologram"));
    }
    EXPECT_TRUE(createMain->PageView()->findChild<QPushButton*>(QStringLiteral("btnCreateHologram")));

    createReg->OnWindowClosed();
    QApplication::processEvents();
    EXPECT_EQ(m_closed, 1);

    editMain->Show();
    EXPECT_TRUE(editMain->PageView()->isVisible());
    Screenshot(editMain->PageView(), "edit_removal_page");
    m_accepted = 0;
    RemoveBG::AccountSaver::RemoveApiKey(m_user.get());
    UserSettings::Instance()->SetValue(QStringLiteral("DontShowHowToRemoveBG"), true);
    createReg->Show();
    EXPECT_TRUE(createReg->PageView()->isVisible());
    Screenshot(createReg->PageView(), "create_account_page");
}

// The road on from the removal: step 2 of the wizard finds the imported
// masks, and "Create hologram" builds the hologram from them. Both kinds of
// session: a turntable's still object and a hand-held series.
TEST_F(RemoveBGPresenters, TheRemovedBackgroundsAreTheMasksStepTwoCreatesTheHologramFrom)
{
    for (const bool still : {true, false}) {
        SCOPED_TRACE(still ? "still object" : "moving object");
        if (!still)
            MakeSession(4);
        m_session->SetStaticObject(still);
        m_next = 0;
        auto removal = ShownRemovalPage(50);
        m_routes->ScriptRemoval({MaskReply()});
        // Charge: yes; success: Continue; import result; hologram created.
        auto boxes = ScriptedBoxes::Install({BoxAnswer::First, BoxAnswer::First, BoxAnswer::First, BoxAnswer::First});
        StartRemoval(*removal, *m_routes);
        ASSERT_TRUE(WaitUntil([&] { return m_next == 1; }));
        ASSERT_EQ(boxes->Texts().size(), 3u);
        EXPECT_EQ(boxes->Texts()[2], Tr("#ImportPngsSucceeded"));

        arfactory::CreateHologramStep2View* page = nullptr;
        auto step2 = CreateHologramStep2Presenter::Create(
            m_session, m_arData, nullptr, [&page](QWidget* parent) -> std::unique_ptr<ICreateHologramStep2View> {
                auto view = std::make_unique<arfactory::CreateHologramStep2View>(parent);
                page = view.get();
                return view;
            });
        ASSERT_TRUE(page);
        step2->Show();
        QApplication::processEvents();
        if (still)
            Screenshot(page->Widget(), "create_step2_after_removal");
        EXPECT_TRUE(step2->GetInteractor()->HasMasks());
        auto* status = page->Widget()->findChild<QLabel*>(QStringLiteral("lblImportStatus"));
        ASSERT_TRUE(status);
        EXPECT_EQ(status->text(), Tr("#FilesUploaded"));

        page->SetHeightInMeters(0.3);
        step2->OnDimensionChanged();
        step2->OnCreateHologramClicked();
        ASSERT_EQ(boxes->Texts().size(), 4u);
        EXPECT_EQ(boxes->Texts()[3], Tr("#HologramCreated"));
        EXPECT_TRUE(m_session->HasUserMasks());
        EXPECT_TRUE(m_session->IsARMasked());
        EXPECT_EQ(m_session->GetARSessionData().maskBoundary,
                  (std::array<int32_t, 4>{{kKeep.x, kKeep.y, kKeep.width, kKeep.height}}));
        if (still)
            ExpectHologramUploaded();
    }
}

} // namespace
