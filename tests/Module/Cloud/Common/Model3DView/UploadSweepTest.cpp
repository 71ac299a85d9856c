// The models 3D View uploads leave in the cloud across the end of the
// program and beside other processes of it (both editions share one data
// folder): the next sign-in, or another process's, removes a model only
// once the cloud shows it waits for files nobody sends, never one a running
// upload is sending, and finds the model of a create request whose answer
// was lost. Each sequence runs the studio's pipeline in child processes of
// this program, which share the test main's folders, at the loopback cloud.
#include "Module/Cloud/Common/BackoffClock.h"
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/Model3DView/Uploading.h"
#include "Module/Cloud/Common/ModelStatus/CheckingClock.h"
#include "Module/Cloud/Common/UploadRecord/RecordSweep.h"
#include "Module/Cloud/Common/UploadRecord/SignInSweep.h"
#include "Module/Cloud/Common/UploadRecord/UploadRecordStore.h"
#include "Module/Cloud/Common/UploadService/SweepCloudRequests.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "tests/Module/Cloud/Common/Model3DView/UploadFixture.h"
#include "tests/support/ChildTest.h"
#include "tests/support/ModelUploadPeer.h"
#include "tests/support/SignInSweepChild.h"
#include "tests/support/WaitUntil.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QProcess>
#include <QThread>

#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <iostream>

using namespace uploadtest;
using velmoratest::ModelUploadPeer;

namespace {

constexpr const char kPeerVariable[] = "VELMORA_UPLOAD_SWEEP_PEER";
constexpr const char kPathVariable[] = "VELMORA_UPLOAD_SWEEP_PATH";
constexpr const char kToldVariable[] = "VELMORA_UPLOAD_SWEEP_TOLD";
const QByteArray kTitle = "Lamp 7";

QString RecordFile()
{
    return DataPaths::UploadRecordFile(MakeUser()->id);
}

QString ToldFile()
{
    return RecordFile() + QStringLiteral(".told");
}

const char* PathName(UploadPath path)
{
    return path == UploadPath::multiPart ? "multipart" : "links";
}

UploadPath PathOfChild()
{
    return qEnvironmentVariable(kPathVariable) == QLatin1String("multipart") ? UploadPath::multiPart
                                                                              : UploadPath::storageLinks;
}

class UploadSweepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // The texts the children tell, compared in the same language.
        ASSERT_TRUE(velmoratest::UseTheEditionsLanguage());
        CheckingClock::Install(std::make_shared<SteadyCheckingClock>(1000.0));
        network::BackoffClock::SetScale(0.001);
        Uploading::SetDefaultRetryDelayUnit(1);
        QFile::remove(RecordFile());
        QFile::remove(ToldFile());
        m_rig.AddFrames(4, 320, 240);
        m_rig.polling->edit = [](PollingResult& result) { result.viewDescription.name = kTitle; };
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        m_peer.NumberModels();
    }
    void TearDown() override
    {
        m_peer.SetWatch(nullptr);
        m_peer.SetRefusal(nullptr);
        Uploading::SetDefaultRetryDelayUnit(1000);
        network::BackoffClock::SetScale(1.0);
        CheckingClock::Install(std::make_shared<SteadyCheckingClock>());
        QFile::remove(RecordFile());
        QFile::remove(ToldFile());
    }

    std::map<QString, QString> ChildVariables(UploadPath path = UploadPath::storageLinks)
    {
        return {{QString::fromLatin1(kPeerVariable), m_peer.Server().Origin().toString()},
                {QString::fromLatin1(kPathVariable), QString::fromLatin1(PathName(path))},
                {QString::fromLatin1(kToldVariable), ToldFile()}};
    }

    // A new process of this program in which the account signs in.
    bool SignInInAnotherProcess()
    {
        return velmoratest::RunChildTest(QStringLiteral("UploadSweepProcess.DISABLED_SignsIn"), ChildVariables());
    }

    // "METHOD path" of the peer's requests from `from` on, storage folded,
    // the model list's query left out.
    QStringList RequestOrder(size_t from)
    {
        QStringList order;
        const auto& requests = m_peer.Server().Requests();
        for (size_t i = from; i < requests.size(); ++i) {
            QByteArray path = requests[i].target.split('?').front();
            if (path.startsWith("/upload"))
                path = "/upload";
            if (path.startsWith("/multipart/store"))
                path = "/multipart/store";
            const QString line = QString::fromLatin1(requests[i].method + ' ' + path);
            if (order.isEmpty() || order.back() != line)
                order << line;
        }
        return order;
    }

    static void Print(const std::string& what, const QStringList& order)
    {
        std::cout << "[ requests ] " << what << ":\n    " << order.join(QStringLiteral("\n    ")).toStdString()
                  << std::endl;
    }

    bool Deleted(size_t from)
    {
        return RequestOrder(from).filter(QStringLiteral("DELETE ")).size() > 0;
    }

    SessionRig m_rig;
    ModelUploadPeer m_peer;
};

// The studio killed (SIGKILL: nothing of it runs on) mid-upload, and killed
// once the cloud holds the model's last file but before the upload could
// say so: at the next sign-in, in another process, the first model goes and
// the second stays, on both of the player's roads.
TEST_F(UploadSweepTest, AKilledUploadsModelGoesAtTheNextSignInOnlyWhereItsFilesDidNotAllArrive)
{
    struct Case
    {
        const char* name;
        UploadPath path;
        bool lastFileStored;
    };
    const Case cases[] = {
        {"links, mid-transfer", UploadPath::storageLinks, false},
        {"links, after the last file", UploadPath::storageLinks, true},
        {"multi-part, mid-transfer", UploadPath::multiPart, false},
        {"multi-part, after the last file", UploadPath::multiPart, true},
    };
    int number = 0;
    std::atomic<qint64> child{0};
    std::atomic<bool> killed{false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray id = "model-9-" + QByteArray::number(++number);
        child = 0;
        killed = false;
        // Mid-transfer: the first storage request, once the cloud made the
        // model. After the last file: the answer that completes the model.
        m_peer.SetWatch([&, c, id](const ModelUploadPeer::Request& request, bool done) {
            if (killed || !done)
                return false;
            const QByteArray path = request.target.split('?').front();
            const bool storage = path.startsWith("/upload") || path.startsWith("/multipart/store")
                                 || path.endsWith("/multipart-complete");
            if (!storage || (c.lastFileStored && !m_peer.IsModelComplete(id)))
                return false;
            QElapsedTimer waited;
            waited.start();
            while (child.load() == 0 && waited.elapsed() < 60000)
                QThread::msleep(1);
            killed = true;
            ::kill(static_cast<pid_t>(child.load()), SIGKILL);
            return false;
        });
        const size_t from = m_peer.Server().Requests().size();
        const int connections = m_peer.Server().Connections();
        QProcess uploading;
        velmoratest::StartChildTest(uploading, QStringLiteral("UploadSweepProcess.DISABLED_Uploads"),
                                    ChildVariables(c.path));
        ASSERT_TRUE(uploading.waitForStarted(60000));
        child = uploading.processId();
        ASSERT_TRUE(uploading.waitForFinished(180000));
        EXPECT_EQ(uploading.exitStatus(), QProcess::CrashExit);
        m_peer.SetWatch(nullptr);
        ASSERT_TRUE(killed);
        // The parts the killed process sent on its other lanes before it
        // died are still read after its end: they belong to its run, not
        // to the sign-in.
        ASSERT_TRUE(velmoratest::WaitUntil([&] { return !m_peer.Server().AnyOpenFrom(connections); }));
        const QStringList killedRun = RequestOrder(from);
        EXPECT_EQ(m_peer.IsModelComplete(id), c.lastFileStored);
        EXPECT_TRUE(QFile::exists(RecordFile())) << "the killed upload stays recorded";

        const size_t signIn = m_peer.Server().Requests().size();
        ASSERT_TRUE(SignInInAnotherProcess());
        const QStringList swept = RequestOrder(signIn);
        Print(c.name, killedRun);
        Print("  then the next sign-in", swept);
        const std::vector<QByteArray> models = m_peer.Models();
        EXPECT_EQ(std::count(models.begin(), models.end(), id), c.lastFileStored ? 1 : 0);
        QStringList expected{QStringLiteral("GET /api/files/info/user-7/") + QString::fromUtf8(id)};
        if (!c.lastFileStored)
            expected << QStringLiteral("DELETE /api/files/") + QString::fromUtf8(id);
        EXPECT_EQ(swept, expected);
        EXPECT_FALSE(QFile::exists(RecordFile())) << "nothing is left to remove";
        EXPECT_TRUE(velmoratest::ToldBoxes(ToldFile()).isEmpty()) << "no one was told the upload failed";
    }
}

// A model the cloud refused to remove after its upload failed, then let go
// of: the next process's sign-in asks how it stands and removes it, and the
// sign-in after that asks nothing.
TEST_F(UploadSweepTest, AModelTheCloudRefusedToRemoveIsRemovedByTheNextProcessAtSignIn)
{
    m_peer.SetStorageFaults(&FirstTryBreaksOffAtItsSecondFile);
    m_peer.RefuseDeletes(1000);
    EXPECT_EQ(m_rig.RunUnchecked(UploadPath::storageLinks).code, int(GeneratorCode::uploadingFailed));
    ASSERT_EQ(m_peer.Models(), std::vector<QByteArray>{"model-9-1"});
    const size_t refused = m_peer.RequestsTo("DELETE", "/api/files/model-9-1").size();
    EXPECT_GE(refused, 1u);
    EXPECT_TRUE(QFile::exists(RecordFile())) << "the model is recorded in the account's folder";

    m_peer.RefuseDeletes(0);
    const size_t signIn = m_peer.Server().Requests().size();
    ASSERT_TRUE(SignInInAnotherProcess());
    Print("the next sign-in", RequestOrder(signIn));
    EXPECT_TRUE(m_peer.Models().empty()) << "the new process removed the half model";
    EXPECT_EQ(m_peer.RequestsTo("DELETE", "/api/files/model-9-1").size(), refused + 1);
    EXPECT_FALSE(QFile::exists(RecordFile())) << "nothing is left to remove";

    const size_t later = m_peer.Server().Requests().size();
    ASSERT_TRUE(SignInInAnotherProcess());
    EXPECT_TRUE(RequestOrder(later).isEmpty());
}

// Every file stored and only the completions' answers lost: the upload is
// not taken for failed, and its model stays as any other.
TEST_F(UploadSweepTest, AFailedUploadWhoseFilesAllArrivedGoesOnAsTheUploadItIs)
{
    m_peer.LoseAnswers("POST", "/multipart/api/files/multipart-complete", 1000);
    const GeneratorResult result = m_rig.RunUnchecked(UploadPath::multiPart);
    const QStringList order = RequestOrder(0);
    Print("the completions' answers lost", order);
    EXPECT_TRUE(m_peer.IsModelComplete("model-9-1"));
    EXPECT_EQ(result.code, int(GeneratorCode::ok)) << "a whole model is no failure";
    EXPECT_EQ(m_peer.Models(), std::vector<QByteArray>{"model-9-1"});
    EXPECT_TRUE(order.contains(QStringLiteral("GET /api/files/info/user-7/model-9-1")));
    EXPECT_TRUE(order.filter(QStringLiteral("DELETE")).isEmpty());
    EXPECT_FALSE(QFile::exists(RecordFile()));
}

// The create request's answer lost after the cloud made the model (a proxy
// or gateway gone as the cloud answered), and the tries after it refused:
// nothing names the model, and the next sign-in, in another process, finds
// it by its title and time among the account's models and removes it, as
// long as no other model could be it. On both of the player's roads.
TEST_F(UploadSweepTest, AModelWhoseCreateAnswerWasLostIsFoundAndRemovedOnlyWhereNothingElseCouldBeIt)
{
    enum class Beside
    {
        nothing,
        anotherProgramsUploadOfTheTitle, // holds a file: someone's upload under way
        anotherEmptyModelOfTheTitle,     // could be it
    };
    struct Case
    {
        const char* name;
        UploadPath path;
        Beside beside;
    };
    const Case cases[] = {
        {"links, alone", UploadPath::storageLinks, Beside::nothing},
        {"multi-part, alone", UploadPath::multiPart, Beside::nothing},
        {"links, beside another program's upload of the title", UploadPath::storageLinks,
         Beside::anotherProgramsUploadOfTheTitle},
        {"links, beside another empty model of the title", UploadPath::storageLinks, Beside::anotherEmptyModelOfTheTitle},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray id = "model-9-" + QByteArray::number(++number);
        const QByteArray create = c.path == UploadPath::multiPart ? "/multipart/api/files" : "/api/files";
        const QByteArray other = "other-" + QByteArray::number(number);
        if (c.beside != Beside::nothing)
            m_peer.AddPendingModel(other, kTitle, double(QDateTime::currentMSecsSinceEpoch()),
                                   c.beside == Beside::anotherProgramsUploadOfTheTitle ? 1 : 0);
        m_peer.LoseAnswers("POST", create, 1);
        std::atomic<int> creates{0};
        m_peer.SetRefusal([&, create](const ModelUploadPeer::Request& request, ModelUploadPeer::Response& answer) {
            if (request.method != "POST" || request.target.split('?').front() != create || creates++ == 0)
                return false;
            answer.status = 403;
            answer.body = R"({"errors":[{"title":"Forbidden","status":"403","code":403}]})";
            return true;
        });
        const size_t from = m_peer.Server().Requests().size();
        EXPECT_NE(m_rig.RunUnchecked(c.path).code, int(GeneratorCode::ok));
        m_peer.SetRefusal(nullptr);
        const QStringList failedRun = RequestOrder(from);
        std::vector<QByteArray> models = m_peer.Models();
        ASSERT_EQ(std::count(models.begin(), models.end(), id), 1) << "the cloud made the model";

        const size_t signIn = m_peer.Server().Requests().size();
        ASSERT_TRUE(SignInInAnotherProcess());
        const QStringList swept = RequestOrder(signIn);
        Print(c.name, failedRun);
        Print("  then the next sign-in", swept);
        models = m_peer.Models();
        const QStringList told = velmoratest::ToldBoxes(ToldFile());
        if (c.beside == Beside::anotherEmptyModelOfTheTitle) {
            EXPECT_EQ(std::count(models.begin(), models.end(), id), 1) << "nothing is removed on a guess";
            EXPECT_FALSE(Deleted(signIn));
            ASSERT_EQ(told.size(), 1);
            // Where: the title and when its upload began.
            EXPECT_TRUE(told[0].startsWith(
                TranslatorMessage::Tr(QStringLiteral("#EmptyModelMayBeInAccount")).section(QStringLiteral("%1"), 0, 0)))
                << told[0].toStdString();
            EXPECT_TRUE(told[0].contains(QString::fromUtf8(kTitle)));
            EXPECT_TRUE(told[0].contains(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd"))));
        } else {
            EXPECT_EQ(std::count(models.begin(), models.end(), id), 0) << "the empty model is removed";
            QStringList expected{QStringLiteral("GET /api/files"),
                                 QStringLiteral("GET /api/files/info/user-7/") + QString::fromUtf8(id),
                                 QStringLiteral("GET /api/files/download/") + QString::fromUtf8(id)};
            if (c.beside == Beside::anotherProgramsUploadOfTheTitle)
                expected << QStringLiteral("GET /api/files/info/user-7/") + QString::fromUtf8(other)
                         << QStringLiteral("GET /api/files/download/") + QString::fromUtf8(other);
            expected << QStringLiteral("DELETE /api/files/") + QString::fromUtf8(id);
            EXPECT_EQ(swept, expected);
            EXPECT_TRUE(swept.contains(QStringLiteral("DELETE /api/files/") + QString::fromUtf8(id)));
            EXPECT_FALSE(swept.contains(QStringLiteral("DELETE /api/files/") + QString::fromUtf8(other)));
            EXPECT_TRUE(told.isEmpty());
        }
        if (c.beside != Beside::nothing) {
            EXPECT_EQ(std::count(models.begin(), models.end(), other), 1) << "the other model stays";
        }
        EXPECT_FALSE(QFile::exists(RecordFile()));
        QFile::remove(ToldFile());
        // Out of the next case's search by title.
        for (const QByteArray& left : m_peer.Models())
            m_peer.EditModel(left, "done " + left, QByteArray());
    }
}

// A second process of the program, of the same edition or the other one,
// that signs the account in while the first is sending a model's files,
// and uploads one of its own: it leaves the first one's model alone, and
// both end whole.
TEST_F(UploadSweepTest, AnotherProcessSigningInAndUploadingWhileTheFirstUploadsLeavesItsModel)
{
    struct Case
    {
        const char* name;
        UploadPath first;
        const char* second; // what the second process does
    };
    const Case cases[] = {
        {"the same edition signs in", UploadPath::storageLinks, "DISABLED_SignsIn"},
        {"the other edition signs in and uploads", UploadPath::multiPart, "DISABLED_SignsInAndUploads"},
        {"the other edition signs in and uploads, the other way round", UploadPath::storageLinks,
         "DISABLED_SignsInAndUploads"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray first = "model-9-" + QByteArray::number(++number);
        // The first upload's files wait at the cloud until the test lets
        // them go: its upload runs meanwhile, however long that takes.
        std::atomic<bool> holding{true};
        std::atomic<int> held{0};
        const QByteArray firstsFiles = c.first == UploadPath::multiPart ? "/multipart/store" : "/upload/";
        m_peer.SetRefusal([&, firstsFiles](const ModelUploadPeer::Request& request, ModelUploadPeer::Response& answer) {
            if (!holding || !request.target.startsWith(firstsFiles))
                return false;
            ++held;
            answer.notYet = true;
            return true;
        });
        QProcess uploading;
        velmoratest::StartChildTest(uploading, QStringLiteral("UploadSweepProcess.DISABLED_Uploads"),
                                    ChildVariables(c.first));
        ASSERT_TRUE(uploading.waitForStarted(60000));
        for (int k = 0; k < 9000 && held.load() == 0; ++k)
            QThread::msleep(20);
        ASSERT_GT(held.load(), 0) << "the first upload never sent a file";
        ASSERT_TRUE(QFile::exists(RecordFile()));

        const size_t second = m_peer.Server().Requests().size();
        EXPECT_TRUE(velmoratest::RunChildTest(QStringLiteral("UploadSweepProcess.") + QLatin1String(c.second),
                                              ChildVariables(c.first == UploadPath::multiPart ? UploadPath::storageLinks
                                                                                               : UploadPath::multiPart)));
        const QStringList secondsRun = RequestOrder(second);
        EXPECT_FALSE(Deleted(second)) << "the second process deleted a model";
        EXPECT_FALSE(m_peer.IsModelComplete(first)) << "the first upload was held until now";
        holding = false;
        ASSERT_TRUE(uploading.waitForFinished(180000));
        EXPECT_EQ(uploading.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(uploading.exitCode(), 0) << "the first upload ended whole";
        m_peer.SetRefusal(nullptr);
        Print(c.name, secondsRun);
        EXPECT_TRUE(m_peer.IsModelComplete(first));
        for (const QByteArray& model : m_peer.Models())
            EXPECT_TRUE(m_peer.IsModelComplete(model)) << model.constData();
        EXPECT_FALSE(QFile::exists(RecordFile()));
        if (std::string(c.second) == "DISABLED_SignsInAndUploads")
            ++number;
    }
}

// Against a cloud that never answers, the sweep of a sign-in ends within
// its requests' limit, and the model stays recorded for the next try.
TEST_F(UploadSweepTest, TheSweepOfASilentCloudEndsWithinItsLimitAndLosesNothing)
{
    {
        cloud::uploadrecord::RecordedUpload left(MakeUser()->id, QString::fromUtf8(kTitle));
        left.ModelCreated(QStringLiteral("m-held"));
    }
    ModelUploadPeer::Response silent;
    silent.never = true;
    m_peer.Server().Script("GET", "/api/files/info/user-7/m-held", silent);
    QElapsedTimer clock;
    clock.start();
    const auto cloud = cloud::MakeSweepCloud(MakeUser());
    EXPECT_TRUE(cloud::uploadrecord::SweepAccount(MakeUser()->id, *cloud).empty());
    // The information request's own limit is 20 s; a second attempt's
    // would pass this.
    EXPECT_LT(clock.elapsed(), 35000);
    const auto record = cloud::uploadrecord::LoadRecord(MakeUser()->id);
    ASSERT_EQ(record.uploads.size(), 1u);
    EXPECT_EQ(record.uploads[0].modelId, QStringLiteral("m-held"));
    EXPECT_TRUE(m_peer.RequestsTo("DELETE", "/").empty());
}

// Run by the tests above as the studio uploading the rig's 3D View, to its
// end (status 0 when the upload ended whole) or until it is killed.
TEST(UploadSweepProcess, DISABLED_Uploads)
{
    if (ModelUploadPeer::JoinFromChildProcess(kPeerVariable).isEmpty())
        GTEST_SKIP() << "run by UploadSweepTest";
    SessionRig rig;
    rig.AddFrames(4, 320, 240);
    rig.polling->edit = [](PollingResult& result) { result.viewDescription.name = kTitle; };
    EXPECT_EQ(rig.RunUnchecked(PathOfChild()).code, int(GeneratorCode::ok));
}

// Run by the tests above as the studio's next start: its sweep at sign-in,
// the boxes it tells written down.
TEST(UploadSweepProcess, DISABLED_SignsIn)
{
    if (ModelUploadPeer::JoinFromChildProcess(kPeerVariable).isEmpty())
        GTEST_SKIP() << "run by UploadSweepTest";
    ASSERT_TRUE(velmoratest::SignInAndSweep(MakeUser(), qEnvironmentVariable(kToldVariable)));
}

// The same, then an upload of its own to its end.
TEST(UploadSweepProcess, DISABLED_SignsInAndUploads)
{
    if (ModelUploadPeer::JoinFromChildProcess(kPeerVariable).isEmpty())
        GTEST_SKIP() << "run by UploadSweepTest";
    ASSERT_TRUE(velmoratest::SignInAndSweep(MakeUser(), qEnvironmentVariable(kToldVariable)));
    SessionRig rig;
    rig.AddFrames(4, 320, 240);
    rig.polling->edit = [](PollingResult& result) { result.viewDescription.name = kTitle; };
    EXPECT_EQ(rig.RunUnchecked(PathOfChild()).code, int(GeneratorCode::ok));
}

} // namespace
