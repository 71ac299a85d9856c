// Replacing a model by its SKU at the loopback cloud, as the upload roads
// do once the new model is stored: what the operator is told matches what
// the cloud holds, and a program ended between any two steps has the
// replacement finished by the next process's sign-in, so that exactly one
// of the two models is left, holding the SKU.
// The suite keeps the test main's own home folder, which the child
// processes it starts inherit: they read and write the same record.
#include "Module/Cloud/Common/BackoffClock.h"
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/UploadService/ModelReplacement.h"
#include "Module/Cloud/Common/UploadService/ReplacementFinishing.h"
#include "Module/Cloud/Common/UploadService/ReplacementRecord.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/RegService/RegService.h"
#include "tests/support/ModelUploadPeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>

using velmoratest::ModelUploadPeer;

namespace {

constexpr const char kPeerVariable[] = "VELMORA_REPLACEMENT_PEER";
constexpr const char kOldVariable[] = "VELMORA_REPLACEMENT_OLD";
constexpr const char kNewVariable[] = "VELMORA_REPLACEMENT_NEW";
constexpr const char kSkuVariable[] = "VELMORA_REPLACEMENT_SKU";

SharedUserInfo MakeUser()
{
    auto user = std::make_shared<UserInfo>();
    user->id = QStringLiteral("user-7");
    user->jwt = QStringLiteral("tok");
    user->tokenType = QStringLiteral("JWT");
    user->username = QStringLiteral("ann");
    user->alias = QStringLiteral("ann-scans");
    return user;
}

QString RecordFile()
{
    return DataPaths::ModelReplacementsFile(MakeUser()->id);
}


// The requests the peer received from `from` on, one "METHOD target" each.
std::vector<std::string> RequestOrder(const ModelUploadPeer& peer, size_t from)
{
    std::vector<std::string> order;
    const auto& requests = const_cast<ModelUploadPeer&>(peer).Server().Requests();
    for (size_t k = from; k < requests.size(); ++k)
        order.push_back((requests[k].method + " " + requests[k].target).toStdString());
    return order;
}

void Print(const char* what, const std::vector<std::string>& order)
{
    std::cout << "[ requests ] " << what << ":";
    for (const std::string& line : order)
        std::cout << "\n    " << line;
    std::cout << std::endl;
}

class ModelReplacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        network::BackoffClock::SetScale(0.001);
        QFile::remove(RecordFile());
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        m_peer.KeepSkus();
        m_service.SetUserInfo(MakeUser());
    }
    void TearDown() override
    {
        m_peer.SetWatch(nullptr);
        network::BackoffClock::SetScale(1.0);
        QFile::remove(RecordFile());
    }

    // A child process of this program running `test` with the peer and
    // the replacement in its environment; started is told its id.
    QProcess::ExitStatus RunChild(const char* test, const QByteArray& oldId, const QByteArray& newId,
                                  const QByteArray& sku, std::atomic<qint64>* started = nullptr)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kPeerVariable), m_peer.Server().Origin().toString());
        environment.insert(QString::fromLatin1(kOldVariable), QString::fromUtf8(oldId));
        environment.insert(QString::fromLatin1(kNewVariable), QString::fromUtf8(newId));
        environment.insert(QString::fromLatin1(kSkuVariable), QString::fromUtf8(sku));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ModelReplacementProcess.") + QLatin1String(test),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        EXPECT_TRUE(child.waitForStarted(60000));
        if (started)
            *started = child.processId();
        EXPECT_TRUE(child.waitForFinished(120000));
        m_childExitCode = child.exitCode();
        return child.exitStatus();
    }

    ModelUploadPeer m_peer;
    UploadService m_service;
    int m_childExitCode = -1;
};

// A delete the cloud did although its gateway gave up on the answer: the
// SKU's holder is looked up before the operator is told, and the
// replacement goes on. Where the cloud says nothing at all, the new model
// is left without the SKU, the operator is told it is finished at the next
// sign-in, and that sign-in finishes it.
TEST_F(ModelReplacementTest, ADeleteWhoseAnswerIsLostIsJudgedByWhoHoldsTheSku)
{
    m_peer.AddModel("old-1", "CH-1");
    m_peer.AddModel("new-1", "");
    m_peer.DeleteButAnswer(504, 1000);
    size_t from = m_peer.Server().Requests().size();
    const cloud::ReplacementResult lost =
        cloud::CompleteModelReplacement(m_service, QStringLiteral("new-1"), {QStringLiteral("old-1"), QStringLiteral("CH-1")}, 0);
    Print("delete answered 504 although done", RequestOrder(m_peer, from));
    EXPECT_EQ(lost.code, cloud::ReplacementCode::replaced) << cloud::ReplacementFailureText(lost, "CH-1").toStdString();
    EXPECT_EQ(m_peer.Models(), std::vector<QByteArray>{"new-1"});
    EXPECT_EQ(m_peer.ModelsWithSku("CH-1"), std::vector<QByteArray>{"new-1"});
    EXPECT_FALSE(QFile::exists(RecordFile())) << "nothing is left to finish";

    // The cloud stops answering after the delete: nothing can be said yet.
    m_peer.AddModel("old-2", "CH-2");
    m_peer.AddModel("new-2", "");
    m_peer.DeleteButAnswer(504, 1000);
    ModelUploadPeer::Response unavailable;
    unavailable.status = 503;
    m_peer.Server().Script("GET", "/api/files/info/user-7/CH-2", unavailable);
    from = m_peer.Server().Requests().size();
    const cloud::ReplacementResult silent =
        cloud::CompleteModelReplacement(m_service, QStringLiteral("new-2"), {QStringLiteral("old-2"), QStringLiteral("CH-2")}, 0);
    Print("delete answered 504, then the lookup 503", RequestOrder(m_peer, from));
    EXPECT_EQ(silent.code, cloud::ReplacementCode::unfinished);
    EXPECT_FALSE(cloud::ReplacementFailureText(silent, QStringLiteral("CH-2")).isEmpty());
    EXPECT_TRUE(m_peer.ModelsWithSku("CH-2").empty());
    EXPECT_EQ(cloud::replacementrecord::Load(MakeUser()->id).size(), 1u) << "recorded for the next sign-in";

    m_peer.DeleteButAnswer(504, 0);
    m_peer.Server().Script("GET", "/api/files/info/user-7/CH-2", std::vector<ModelUploadPeer::Response>());
    from = m_peer.Server().Requests().size();
    cloud::FinishRecordedReplacements(m_service);
    Print("the next sign-in's finishing", RequestOrder(m_peer, from));
    EXPECT_EQ(m_peer.ModelsWithSku("CH-2"), std::vector<QByteArray>{"new-2"});
    EXPECT_FALSE(QFile::exists(RecordFile()));
}

// The program killed (SIGKILL) at each step of a replacement, then started
// again and signed in: the old model with its SKU, or the new one with it,
// and nothing else.
TEST_F(ModelReplacementTest, AProgramKilledBetweenAnyTwoStepsLeavesOneModelWithTheSkuAfterTheNextSignIn)
{
    struct Case
    {
        const char* name;
        QByteArray method;
        QByteArray path; // of the request at which the program dies
        bool done;       // whether the cloud acted on it first
        bool newKept;    // which model holds the SKU at the end
    };
    const Case cases[] = {
        {"recorded, before the delete", "DELETE", "/api/files/old-", false, false},
        {"deleted, before the answer", "DELETE", "/api/files/old-", true, true},
        {"deleted, before the SKU's update", "PATCH", "/api/files/update", false, true},
        {"the SKU set, before the record ends", "PATCH", "/api/files/update", true, true},
    };
    int number = 0;
    // Outside the loop: the peer's thread may still be leaving the watch
    // when the child's end has been seen.
    std::atomic<qint64> child{0};
    std::atomic<bool> killed{false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++number;
        const QByteArray oldId = "old-" + QByteArray::number(number);
        const QByteArray newId = "new-" + QByteArray::number(number);
        const QByteArray sku = "SKU-" + QByteArray::number(number);
        m_peer.AddModel(oldId, sku);
        m_peer.AddModel(newId, "");
        child = 0;
        killed = false;
        m_peer.SetWatch([&, c](const ModelUploadPeer::Request& request, bool done) {
            if (killed || done != c.done || request.method != c.method || !request.target.startsWith(c.path))
                return false;
            // The child is started before it can send anything; its id may
            // reach this thread a moment later.
            QElapsedTimer waited;
            waited.start();
            while (child.load() == 0 && waited.elapsed() < 60000)
                QThread::msleep(1);
            // Marked first: the test sees the child's end as soon as the
            // signal lands.
            killed = true;
            ::kill(static_cast<pid_t>(child.load()), SIGKILL);
            return !done;
        });
        const size_t from = m_peer.Server().Requests().size();
        EXPECT_EQ(RunChild("DISABLED_Replaces", oldId, newId, sku, &child), QProcess::CrashExit);
        m_peer.SetWatch(nullptr);
        ASSERT_TRUE(killed);
        const std::vector<std::string> killedRun = RequestOrder(m_peer, from);
        EXPECT_TRUE(QFile::exists(RecordFile())) << "the replacement outlives the program";

        const size_t signIn = m_peer.Server().Requests().size();
        EXPECT_EQ(RunChild("DISABLED_SignsIn", oldId, newId, sku), QProcess::NormalExit);
        EXPECT_EQ(m_childExitCode, 0) << "the sign-in's finishing ended";
        Print(c.name, killedRun);
        Print("  then the next sign-in", RequestOrder(m_peer, signIn));
        const QByteArray kept = c.newKept ? newId : oldId;
        const QByteArray gone = c.newKept ? oldId : newId;
        EXPECT_EQ(m_peer.ModelsWithSku(sku), std::vector<QByteArray>{kept});
        const std::vector<QByteArray> models = m_peer.Models();
        EXPECT_EQ(std::count(models.begin(), models.end(), gone), 0) << "the other model is gone";
        EXPECT_FALSE(QFile::exists(RecordFile())) << "nothing is left to finish";
    }
}

// The sign-in hands the finishing to its worker and returns while the
// cloud still holds the first request; the finishing then ends by itself.
TEST_F(ModelReplacementTest, TheSignInWaitsForNoFinishing)
{
    m_peer.AddModel("new-9", "");
    ASSERT_TRUE(cloud::replacementrecord::Save(
        MakeUser()->id, {{QStringLiteral("old-9"), QStringLiteral("new-9"), QStringLiteral("CH-99"), true}}));
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool released = false;
    bool signInWaited = false;
    m_peer.SetWatch([&](const ModelUploadPeer::Request&, bool done) {
        if (done)
            return false;
        std::unique_lock<std::mutex> lock(mutex);
        held = true;
        changed.notify_all();
        // Only a sign-in that waited for this answer keeps the test from
        // releasing it.
        if (!changed.wait_for(lock, std::chrono::seconds(30), [&] { return released; }))
            signInWaited = true;
        return false;
    });
    cloud::FinishModelReplacementsAtSignIn();
    RegService::Instance().SetCurrentUser(MakeUser());
    RegService::Instance().NotifyLogIn();
    {
        // Returned from the sign-in; the worker's first request is held.
        std::unique_lock<std::mutex> lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return held; }));
        released = true;
        changed.notify_all();
    }
    EXPECT_TRUE(cloud::WaitForReplacementFinishing(120000));
    RegService::Instance().SetCurrentUser(nullptr);
    m_peer.SetWatch(nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_FALSE(signInWaited) << "the sign-in waited for the cloud";
    }
    EXPECT_EQ(m_peer.ModelsWithSku("CH-99"), std::vector<QByteArray>{"new-9"}) << "the old model was gone already";
    EXPECT_FALSE(QFile::exists(RecordFile()));
}

// The record read back: the account's whole replacements only; a broken,
// foreign or oversized record gives none. The fullest record the studio
// can write, of the longest texts made longer by JSON's escapes, stays
// within the bound it is read with and reads back the same.
TEST(ModelReplacementRecord, ReadsBackWhatItWritesAndNothingFromABrokenRecord)
{
    using cloud::PendingReplacement;
    using namespace cloud::replacementrecord;
    const QString account = QStringLiteral("user-7");
    const PendingReplacement one{QStringLiteral("old-1"), QStringLiteral("new-1"), QStringLiteral("CH-9"), true};
    const PendingReplacement edit{QStringLiteral("m4"), QStringLiteral("m7"), QStringLiteral("SKU \"7\""), false};
    const QByteArray written = Write(account, {one, edit, one});
    struct Case
    {
        const char* name;
        QByteArray bytes;
        std::vector<PendingReplacement> read;
    };
    const Case cases[] = {
        {"as written, each once", written, {one, edit}},
        {"another account's", Write(QStringLiteral("user-8"), {one}), {}},
        {"cut short", written.left(written.size() / 2), {}},
        {"no JSON", "old-1 new-1 CH-9", {}},
        {"entries that name nothing",
         R"({"account":"user-7","replacements":[{"old":"a","new":"a","sku":"s","made":true},)"
         R"({"old":"..","new":"b","sku":"s","made":true},{"old":"a","new":"b","sku":"","made":true},)"
         R"({"old":"a","new":"b","sku":"s","made":1},{"old":"a\u0001","new":"b","sku":"s","made":true},)"
         R"({"old":"old-1","new":"new-1","sku":"CH-9","made":true}]})",
         {one}},
        {"oversized", R"({"account":"user-7","replacements":[],"pad":")" + QByteArray(kMaxRecordBytes, 'p') + R"("})",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.bytes, account), c.read);
    }
    std::vector<PendingReplacement> fullest;
    for (int k = 0; k < kMaxReplacements + 5; ++k) {
        const QString suffix = QString::number(k);
        fullest.push_back({QString(kMaxModelIdLength - suffix.size(), QLatin1Char('"')) + suffix,
                           QString(kMaxModelIdLength - suffix.size(), QChar(0x4e2d)) + suffix,
                           QString(kMaxSkuLength, QLatin1Char('\\')), k % 2 == 0});
    }
    const QByteArray full = Write(account, fullest);
    EXPECT_LE(full.size(), kMaxRecordBytes);
    EXPECT_EQ(Read(full, account),
              std::vector<PendingReplacement>(fullest.begin(), fullest.begin() + kMaxReplacements));
}

// Run by the test above as the studio's upload road once the new model is
// stored: replaces the old model by the new one.
TEST(ModelReplacementProcess, DISABLED_Replaces)
{
    if (ModelUploadPeer::JoinFromChildProcess(kPeerVariable).isEmpty())
        GTEST_SKIP() << "run by ModelReplacementTest";
    UploadService service;
    service.SetUserInfo(MakeUser());
    cloud::CompleteModelReplacement(service, qEnvironmentVariable(kNewVariable),
                                    {qEnvironmentVariable(kOldVariable), qEnvironmentVariable(kSkuVariable)}, 0);
}

// Run by the test above as the studio's next start: installs the start-up's
// finishing at sign-in, signs the account in and waits for the finishing.
TEST(ModelReplacementProcess, DISABLED_SignsIn)
{
    if (ModelUploadPeer::JoinFromChildProcess(kPeerVariable).isEmpty())
        GTEST_SKIP() << "run by ModelReplacementTest";
    cloud::FinishModelReplacementsAtSignIn();
    RegService::Instance().SetCurrentUser(MakeUser());
    RegService::Instance().NotifyLogIn();
    ASSERT_TRUE(cloud::WaitForReplacementFinishing(120000));
    RegService::Instance().SetCurrentUser(nullptr);
}

} // namespace
