// The player's commands that carry the colour edit out of the program: a
// single photo written through the photo exporter, and an upload to the
// loopback cloud whose result comes back to the GUI thread and whose
// preview, decoded by djpeg, shows the edit. The GPU colour filter runs on
// this machine's OpenCL (PoCL in CI).
#include "screens/cloud/upload/CloudDialogsInstall.h"
#include "screens/showview/VexaShowView.h"

#include "Module/Cloud/Common/ModelStatus/CheckingClock.h"
#include "Module/Filtering/Processors/ImgProcFactory.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/cloud/upload/UploadDialogView.h"
#include "screens/exportdialog/photo/ExportPhotoView.h"
#include "tests/Module/Filtering/Processors/ProcessorFixture.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/KeyboardTyping.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/ModelUploadPeer.h"
#include "tests/support/TempDir.h"
#include "tests/widgets/barcode/PacedKeyboard.h"
#include "viewmodes/host/TransmittedSessionContainer.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QNetworkProxy>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QPointer>
#include <QThread>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace {

using cloud::CheckingClock;
using cloud::SteadyCheckingClock;
using velmoratest::CloudPeer;
using velmoratest::ModelUploadPeer;

// Defined first, since globals in one source file are initialised in order: the home folder is
// replaced before anything below can ask for a path.
velmoratest::SandboxHome g_home;

// The single photo test types into the fileNameEdit child of Qt's own file dialog, so the native
// one must be off before any dialog is created.
const bool kNoNativeDialogs = [] {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    return true;
}();

// The grey of the test photos before the edit. The circle drawn on them is only 10 brighter, so an
// unedited picture cannot average above 100. The tests ask for more than 90 + 20 = 110, which only
// the brightness edit can reach.
constexpr double kPlainGrey = 90.0;

// Keeps the event loop running on the GUI thread, which the result box of an upload needs in order
// to appear. The caller gives the limit, and the condition is tried once more when it has passed.
bool WaitFor(const std::function<bool()>& done, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < end)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The mean grey of a JPEG as djpeg decodes it (PGM); -1 when it does not.
double DjpegMeanGrey(const QByteArray& jpeg, const std::string& scratch)
{
    // djpeg is given a file name, so the bytes go to the scratch path first. A short write counts
    // as failure, as a cut JPEG could still decode in part and give a false mean.
    QFile file(QString::fromStdString(scratch));
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
        return -1;
    // Closing flushes the buffer; djpeg could otherwise read an incomplete file.
    file.close();
    QProcess djpeg;
    djpeg.start(QStandardPaths::findExecutable(QStringLiteral("djpeg")),
                {QStringLiteral("-grayscale"), QStringLiteral("-pnm"), QString::fromStdString(scratch)});
    // Also false when djpeg could not be started at all, so a missing program ends in -1 as well.
    if (!djpeg.waitForFinished(60000) || djpeg.exitCode() != 0)
        return -1;
    const QByteArray pgm = djpeg.readAllStandardOutput();
    const std::vector<uchar> bytes(pgm.begin(), pgm.end());
    const cv::Mat image = cv::imdecode(bytes, cv::IMREAD_GRAYSCALE);
    // The image has one channel, so the first element of the mean is the whole answer. Real means
    // are 0 or more, which keeps -1 free as the failure value.
    return image.empty() ? -1 : cv::mean(image)[0];
}

// Each time a top-level widget of the class is shown, the next step runs
// on it from inside its own modal loop.
class OnShow : public QObject
{
public:
    using Step = std::function<void(QWidget*)>;
    // The filter sits on the application, so it sees dialogs that do not exist yet. It must be
    // created before the call that opens the dialog.
    OnShow(const char* className, std::vector<Step> steps) : m_className(className), m_steps(std::move(steps))
    {
        qApp->installEventFilter(this);
    }
    ~OnShow() override { qApp->removeEventFilter(this); }
    // Counts steps as they are taken up at the show event, slightly before they run.
    int StepsRun() const { return m_done; }

protected:
    // Returns false on every path, so the watched widgets still get all their events.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // The widget check is what makes the cast below valid, since the application filter also
        // sees events of objects that are not widgets.
        if (event->type() != QEvent::Show || !object->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(object);
        // inherits() accepts subclasses too. Once the steps are used up, further shows are
        // ignored, so a filter with one step leaves a second dialog to another filter.
        if (!widget->isWindow() || !widget->inherits(m_className.constData()) ||
            m_done >= static_cast<int>(m_steps.size()))
            return false;
        // Copied and counted right away, so a further show event before the queued call runs takes
        // the next step and not this one again.
        const Step step = m_steps[m_done++];
        // The widget may be deleted between the show event and the queued call; the guard is then
        // null and the step is dropped.
        QPointer<QWidget> guard(widget);
        // At the show event the dialog's modal loop is not running yet, and a click that closes it
        // now would come too early. Queued, the step runs from that loop. With this object as
        // context, the call is dropped if the filter is destroyed first.
        QMetaObject::invokeMethod(
            this, [guard, step] { if (guard) step(guard.data()); }, Qt::QueuedConnection);
        return false;
    }

private:
    QByteArray m_className;
    std::vector<Step> m_steps;
    int m_done = 0;
};

// Prepares a player session whose photos carry a saved brightness edit, on top of what KeptBuild
// sets up. The tests open the session in a view and follow the edit through the photo export or
// the upload. The static helpers start the loopback cloud and sign a user in; only the upload
// tests call them.
class EditedPlayer : public KeptBuild
{
protected:
    void SetUp() override
    {
        // A skip inside the base's SetUp returns from that function only, so it has to be asked
        // about here. Going on would use a setup that was never finished.
        KeptBuild::SetUp();
        if (IsSkipped())
            return;
        // As start-up does: the cloud flows show the screens' dialogs.
        InstallCloudDialogs();
        ASSERT_TRUE(kNoNativeDialogs);
        // Skipped rather than failed where djpeg is not installed. This applies to every test of
        // the fixture, including those that do not decode a preview.
        if (QStandardPaths::findExecutable(QStringLiteral("djpeg")).isEmpty())
            GTEST_SKIP() << "no djpeg";
        std::string log;
        // The factory reports its trouble through log, which the assertion prints when no factory
        // comes back.
        m_factory = VexaImgProc::MakeImgProcFactory(log);
        ASSERT_TRUE(m_factory) << log;
        engine = VexaImgProc::GetImgProcLib();
        ASSERT_TRUE(engine->Reset());
        // Twelve photos of 400 x 300, the circle's centre moving 3 pixels each time, from x = 200
        // to x = 233, so no two frames are the same.
        for (int k = 0; k < 12; ++k) {
            cv::Mat photo(300, 400, CV_8UC3, cv::Scalar::all(kPlainGrey));
            cv::circle(photo, {200 + 3 * k, 150}, 40, cv::Scalar::all(kPlainGrey + 10), cv::FILLED);
            ASSERT_TRUE(engine->Caches().AddFrame(photo));
        }
        engine->SetFullfilled(true);
        VexaImgProc::ColorSettings& colours = engine->GetColorSettings();
        // release() gives up the unique_ptr's ownership, so from here on the raw pointer is in the
        // hands of the colour settings and not of this fixture.
        colours.SetColorProcessor(m_factory->NewColorProcessor().release());
        // The brightness is set first and then saved; SaveState has to follow the change for the
        // saved state to include it.
        colours.SetBrightness(0.3f);
        colours.SaveState();
        session = std::make_shared<orbsession::Photo3DSessionHandler>(vstreams::MakeTempFolder(m_dir.File("work")));
        session->CreateSession();
    }
    // Runs after a skipped or failed SetUp as well, when engine may still be null.
    void TearDown() override
    {
        if (engine) {
            // The engine is shared by the process and outlives the fixture, so the brightness goes
            // back to 0 and is saved again. The base is torn down last, in reverse of SetUp.
            engine->GetColorSettings().SetBrightness(0.0f);
            engine->GetColorSettings().SaveState();
        }
        KeptBuild::TearDown();
    }

    // The loopback cloud installed, with the connection check the upload
    // dialog makes answered there.
    static bool StartCloud(ModelUploadPeer& peer)
    {
        // Without this a proxy configured on the machine could be asked for the loopback addresses
        // and the peer would never see the requests.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        if (!peer.Start())
            return false;
        peer.Install();
        peer.Server().Script("GET", "/probe", CloudPeer::Json(200, "ok"));
        // Copied after peer.Install(), so the copy starts from the endpoints in force at that
        // point and only the probe address is replaced. The probe answer is scripted before that
        // address is put in place.
        CloudEndpoints endpoints = CloudEndpoints::Current();
        endpoints.probeSite = peer.Server().Url(QStringLiteral("/probe"));
        CloudEndpoints::Install(endpoints);
        return true;
    }
    // The signed-in user the uploads go to.
    static void SignIn()
    {
        // The id user-7 appears in the info paths the tests script, and the alias ann-scans in the
        // result text they expect. Change them together. The current user is held by a shared
        // service, so each upload test ends by setting it to null.
        auto user = std::make_shared<UserInfo>();
        user->id = QStringLiteral("user-7");
        user->jwt = QStringLiteral("api-token-7f3a");
        user->tokenType = QStringLiteral("JWT");
        user->username = QStringLiteral("ann");
        user->alias = QStringLiteral("ann-scans");
        RegService::Instance().SetCurrentUser(user);
    }

    // Members are destroyed in reverse order: the session goes before m_dir, in which it has its
    // work folder, and the factory goes last.
    std::unique_ptr<VexaImgProc::IImgProcFactory> m_factory;
    velmoratest::TempDir m_dir;
    std::shared_ptr<VexaImgProc::ImgProcLib> engine;
    std::shared_ptr<orbsession::Photo3DSessionHandler> session;
};

TEST_F(EditedPlayer, ASinglePhotoCarriesTheEditAtTheChosenSize)
{
    VexaShowView view{ModeDialogInfo{}};
    view.OpenSession(12, MakeTransmittedSessionContainer(session));
    auto boxes = screentest::ScriptedBoxes::Install();
    const QString target = QString::fromStdString(m_dir.File("edited.jpg"));
    // The options dialog is accepted as it opens, with the default single photo. The save dialog
    // follows from the same ExportPhotos call and takes the second script.
    screentest::DialogScript dialog("ExportPhotoView",
                                    {[](QWidget* w) { static_cast<ExportPhotoView*>(w)->OkButton()->click(); }});
    screentest::DialogScript save("QFileDialog", {[&](QWidget* w) {
                                      w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(target);
                                      static_cast<QDialog*>(w)->accept();
                                  }});
    view.ExportPhotos();
    ASSERT_EQ(save.StepsRun(), 1);
    // Read as grey, so the mean is one number that can be compared with the grey of the source
    // photos.
    const cv::Mat written = cv::imread(target.toStdString(), cv::IMREAD_GRAYSCALE);
    // Stops the test when the file is missing, as an empty image would make the brightness check
    // below meaningless.
    ASSERT_EQ(written.size(), cv::Size(1920, 1080));
    EXPECT_GT(cv::mean(written)[0], kPlainGrey + 20.0) << "the brightness edit is in the photo";
    QApplication::processEvents();
    EXPECT_TRUE(boxes->Texts().empty());
}

TEST_F(EditedPlayer, AnUploadReachesTheLoopbackCloudAndItsResultTheGuiThread)
{
    // The clock is shared by the process, so it is replaced before the upload starts and a default
    // one is installed at the end of the test.
    CheckingClock::Install(std::make_shared<SteadyCheckingClock>(1000.0));
    ModelUploadPeer peer;
    // The upload dialog checks the connection where the endpoints say.
    ASSERT_TRUE(StartCloud(peer));
    // The first status is pending and the next processed, so one question is not enough: the
    // upload has to ask again before it can report the model as ready.
    peer.Server().Script("GET", CloudPeer::InfoPath("user-7", "model-9"),
                         std::vector<CloudPeer::Response>{CloudPeer::ModelStatus("pending"),
                                                          CloudPeer::ModelStatus("processed")});
    SignIn();

    VexaShowView view{ModeDialogInfo{}};
    view.OpenSession(12, MakeTransmittedSessionContainer(session));
    auto boxes = screentest::ScriptedBoxes::Install();
    QThread* gui = QThread::currentThread();
    bool answeredOnGui = false;
    // Notes the thread at the moment a box is about to be answered. The flag starts as false, so
    // it also fails the test if no box ever appears.
    boxes->SetBeforeAnswer([&] { answeredOnGui = QThread::currentThread() == gui; });
    // The upload dialog, with the session's options, goes to the signed-in
    // user.
    OnShow dialog("UploadDialogView", {[](QWidget* w) {
                                        auto* upload = static_cast<UploadDialogView*>(w);
                                        upload->TitleEdit()->setText(QStringLiteral("Edited"));
                                        // An entered SKU is looked up in the cloud, as the HOLO-T5
                                        // test shows. Left empty, it needs no scripted answer for
                                        // that question.
                                        upload->SkuEdit()->clear();
                                        upload->TagsEdit()->clear();
                                        upload->UploadButton()->click();
                                    }});
    view.StartUpload();
    // StartUpload comes back when the dialog has closed; the transfer itself goes on, which is why
    // the result is waited for.
    ASSERT_EQ(dialog.StepsRun(), 1);
    ASSERT_TRUE(WaitFor([&] { return !boxes->Texts().empty(); }, 240)) << "no result came back";
    // Exactly one box: an extra warning along the way would make this 2.
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_TRUE(boxes->Texts()[0].contains(QStringLiteral("ann-scans/model-9"))) << boxes->Texts()[0].toStdString();
    EXPECT_TRUE(answeredOnGui);

    const QByteArray preview = peer.MultiPart().Object(QStringLiteral("key-0"));
    ASSERT_FALSE(preview.isEmpty()) << "the preview is the first file";
    const double grey = DjpegMeanGrey(preview, m_dir.File("preview.jpg"));
    // A failed decode gives -1 and is reported here as such, instead of looking like a preview
    // that is too dark.
    ASSERT_GE(grey, 0.0) << "djpeg reads the preview";
    EXPECT_GT(grey, kPlainGrey + 20.0) << "the preview shows the brightness edit";

    // The next upload waits for this one's thread: none is left running.
    RegService::Instance().SetCurrentUser(nullptr);
    CheckingClock::Install(std::make_shared<SteadyCheckingClock>());
}

// The SKU typed at a reader's pace and Upload clicked in the same event
// pass as its last key (a loaded machine): the cloud is asked about the SKU
// as typed and the model it stores carries it, not a shortened one.
TEST_F(EditedPlayer, ASkuTypedRightUpToTheUploadClickReachesTheCloudWhole)
{
    CheckingClock::Install(std::make_shared<SteadyCheckingClock>(1000.0));
    ModelUploadPeer peer;
    ASSERT_TRUE(StartCloud(peer));
    // Not found is the answer for a SKU that no model uses yet, so the upload can go on to create
    // one. The script covers the whole SKU only, not its shorter beginnings.
    peer.Server().Script("GET", CloudPeer::InfoPath("user-7", "HOLO-T5"),
                         std::vector<CloudPeer::Response>{CloudPeer::ApiError(404, "Not found", 404)});
    peer.Server().Script("GET", CloudPeer::InfoPath("user-7", "model-9"),
                         std::vector<CloudPeer::Response>{CloudPeer::ModelStatus("processed")});
    SignIn();

    VexaShowView view{ModeDialogInfo{}};
    view.OpenSession(12, MakeTransmittedSessionContainer(session));
    auto boxes = screentest::ScriptedBoxes::Install();
    OnShow dialog("UploadDialogView", {[](QWidget* w) {
                                        auto* upload = static_cast<UploadDialogView*>(w);
                                        upload->TitleEdit()->setText(QStringLiteral("Hologram"));
                                        upload->TagsEdit()->clear();
                                        // A widget gets the keyboard focus only in the active
                                        // window, so the dialog is activated before setFocus.
                                        QApplication::setActiveWindow(upload);
                                        // Emptied before typing, or the keys would be added to
                                        // whatever the field already proposes.
                                        upload->SkuEdit()->clear();
                                        upload->SkuEdit()->setFocus();
                                        screentest::TypeKeys(upload->SkuEdit(), QStringLiteral("HOLO-T5"), 8);
                                        // Nothing runs the event loop between the last key and
                                        // this click, so work the field has put off until later
                                        // has not been done when Upload is handled.
                                        QTest::mouseClick(upload->UploadButton(), Qt::LeftButton);
                                    }});
    view.StartUpload();
    ASSERT_EQ(dialog.StepsRun(), 1);
    ASSERT_TRUE(WaitFor([&] { return !boxes->Texts().empty(); }, 240)) << "no result came back";
    // One question in all, for the full SKU. A second one would mean that it was looked up again.
    EXPECT_EQ(peer.RequestsTo("GET", CloudPeer::InfoPath("user-7", "HOLO-T5")).size(), 1u);
    int carrying = 0;
    for (const auto& request : peer.RequestsTo("POST", "/")) {
        // The closing quote is part of the pattern, so "HOLO" matches only a SKU cut off at that
        // point and not the beginning of "HOLO-T5".
        EXPECT_FALSE(request.body.contains("\"alias\":\"HOLO\"") || request.body.contains("\"alias\":\"HOLO-T\""));
        carrying += request.body.contains("\"alias\":\"HOLO-T5\"") ? 1 : 0;
    }
    // Needed beside the loop's check, which would also pass if no request had been recorded or
    // none named a SKU.
    EXPECT_GE(carrying, 1) << "the upload request names the SKU";
    RegService::Instance().SetCurrentUser(nullptr);
    CheckingClock::Install(std::make_shared<SteadyCheckingClock>());
}

// The title retyped with BackSpace and Ctrl+A at a reader's pace and at a
// person's: the model the cloud stores carries the title the field shows.
class RetitledPlayerUpload : public EditedPlayer, public testing::WithParamInterface<int>
{
};

// Runs once for each key gap in the list below the test; GetParam() hands the gap to the typing
// helper.
TEST_P(RetitledPlayerUpload, TheCloudGetsTheTitleTheFieldShows)
{
    CheckingClock::Install(std::make_shared<SteadyCheckingClock>(1000.0));
    ModelUploadPeer peer;
    ASSERT_TRUE(StartCloud(peer));
    peer.Server().Script("GET", CloudPeer::InfoPath("user-7", "model-9"),
                         std::vector<CloudPeer::Response>{CloudPeer::ModelStatus("processed")});
    SignIn();

    VexaShowView view{ModeDialogInfo{}};
    view.OpenSession(12, MakeTransmittedSessionContainer(session));
    auto boxes = screentest::ScriptedBoxes::Install();
    QString shown;
    OnShow dialog("UploadDialogView", {[&shown](QWidget* w) {
                                        auto* upload = static_cast<UploadDialogView*>(w);
                                        upload->SkuEdit()->clear();
                                        upload->TagsEdit()->clear();
                                        // Returns the text the field shows after the retyping, or
                                        // a null string when keys did not arrive. It is kept
                                        // outside the step because the dialog is gone when the
                                        // cloud's copy is compared.
                                        shown = barcodetest::RetitleFormAt(GetParam(), upload->TitleEdit());
                                        ASSERT_FALSE(shown.isNull()) << "the scanner kept keys";
                                        QTest::mouseClick(upload->UploadButton(), Qt::LeftButton);
                                    }});
    view.StartUpload();
    ASSERT_EQ(dialog.StepsRun(), 1);
    ASSERT_TRUE(WaitFor([&] { return !boxes->Texts().empty(); }, 240)) << "no result came back";
    // Without this, a field and a cloud that agreed on the same wrong title would pass.
    EXPECT_EQ(shown.toStdString(), barcodetest::kRetitled.toStdString());
    const std::vector<QJsonDocument> bodies = peer.UploadBodies();
    ASSERT_FALSE(bodies.empty());
    // The title lies at data.attributes.meta.name in the last upload body. A missing level gives
    // an empty string and not an error, so a changed layout shows up as a failed comparison.
    EXPECT_EQ(bodies.back().object()["data"].toObject()["attributes"].toObject()["meta"].toObject()["name"]
                  .toString().toStdString(),
              shown.toStdString());
    RegService::Instance().SetCurrentUser(nullptr);
    CheckingClock::Install(std::make_shared<SteadyCheckingClock>());
}

// The gap becomes part of the test's name, giving 0ms, 8ms, 24ms and 150ms, so a failure tells at
// once which pace broke.
INSTANTIATE_TEST_SUITE_P(KeyGaps, RetitledPlayerUpload, testing::Values(0, 8, 24, 150),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "ms"; });

TEST_F(EditedPlayer, TheTryAfterAFailedUploadOpensTheDialogWithWhatWasTyped)
{
    ModelUploadPeer peer;
    ASSERT_TRUE(StartCloud(peer));
    // The cloud will not take the model, on either edition's path.
    peer.Server().Script("POST", "/multipart/api/files", CloudPeer::ApiError(404, "Not found", 404));
    // Both paths refuse, so the upload fails whichever of them the build uses.
    peer.Server().Script("POST", "/api/files", CloudPeer::ApiError(404, "Not found", 404));
    SignIn();

    VexaShowView view{ModeDialogInfo{}};
    view.OpenSession(12, MakeTransmittedSessionContainer(session));
    auto boxes = screentest::ScriptedBoxes::Install();
    QStringList seen;
    // Two steps for two dialogs: the first StartUpload takes the filling step, the second the
    // reading one. The reading step cancels, so no further upload is started.
    OnShow dialog("UploadDialogView", {[](QWidget* w) {
                                           auto* upload = static_cast<UploadDialogView*>(w);
                                           upload->TitleEdit()->setText(QStringLiteral("Oak chair"));
                                           upload->SkuEdit()->setText(QStringLiteral("CH-0042"));
                                           upload->DescriptionEdit()->setPlainText(QStringLiteral("Hand-waxed"));
                                           upload->TagsEdit()->clear();
                                           upload->UploadButton()->click();
                                       },
                                       [&seen](QWidget* w) {
                                           auto* upload = static_cast<UploadDialogView*>(w);
                                           seen << upload->TitleEdit()->text() << upload->SkuEdit()->text()
                                                << upload->DescriptionEdit()->toPlainText();
                                           upload->CancelButton()->click();
                                       }});
    view.StartUpload();
    // The second StartUpload must wait for the first one's result, since only then has the upload
    // failed and the typed text become worth keeping.
    ASSERT_TRUE(WaitFor([&] { return !boxes->Texts().empty(); }, 240)) << "no result came back";
    view.StartUpload();
    ASSERT_EQ(dialog.StepsRun(), 2);
    EXPECT_EQ(seen, QStringList({QStringLiteral("Oak chair"), QStringLiteral("CH-0042"), QStringLiteral("Hand-waxed")}));

    // Another session starts from its own name again.
    auto other = std::make_shared<orbsession::Photo3DSessionHandler>(vstreams::MakeTempFolder(m_dir.File("other")));
    // A second session in a folder of its own, opened in the same view, so anything the view still
    // remembers from the first would show.
    other->CreateSession();
    view.OpenSession(12, MakeTransmittedSessionContainer(other));
    seen.clear();
    // The earlier filter is still installed, but both its steps are used up, so it ignores this
    // dialog and the new one takes it.
    OnShow again("UploadDialogView", {[&seen](QWidget* w) {
                     auto* upload = static_cast<UploadDialogView*>(w);
                     seen << upload->SkuEdit()->text();
                     upload->CancelButton()->click();
                 }});
    view.StartUpload();
    ASSERT_EQ(again.StepsRun(), 1);
    // The list must hold one empty string. An empty list would mean that the step never read the
    // field, so the two cases stay apart.
    EXPECT_EQ(seen, QStringList({QString()}));
    RegService::Instance().SetCurrentUser(nullptr);
}

} // namespace
