// Replacing a model by its SKU at the loopback cloud, as the upload roads
// do once the new model is stored: what the operator is told matches what
// the cloud holds; a program ended between any two steps has the
// replacement finished by the next process's sign-in, so that exactly one
// of the two models is left, holding the SKU; and one the user changed in
// the cloud browser since is left as the user left it.
// The suite keeps the test main's own home folder, which the child
// processes it starts inherit: they read and write the same record.
#include "Module/Cloud/Common/BackoffClock.h"
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/UploadRecord/RecordSweep.h"
#include "Module/Cloud/Common/UploadRecord/UploadRecordStore.h"
#include "Module/Cloud/Common/UploadService/ModelReplacement.h"
#include "Module/Cloud/Common/UploadService/SweepCloudRequests.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "tests/support/ChildTest.h"
#include "tests/support/ModelUploadPeer.h"
#include "tests/support/SignInSweepChild.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QProcess>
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
constexpr const char kToldVariable[] = "VELMORA_REPLACEMENT_TOLD";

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
    return DataPaths::UploadRecordFile(MakeUser()->id);
}

size_t RecordedReplacements()
{
    return cloud::uploadrecord::LoadRecord(MakeUser()->id).replacements.size();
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

size_t Count(const std::vector<std::string>& order, const std::string& method)
{
    return size_t(std::count_if(order.begin(), order.end(),
                                [&](const std::string& line) { return line.rfind(method + " ", 0) == 0; }));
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
        // The texts the children tell, compared in the same language.
        ASSERT_TRUE(velmoratest::UseTheEditionsLanguage());
        network::BackoffClock::SetScale(0.001);
        QFile::remove(RecordFile());
        QFile::remove(ToldFile());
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
        QFile::remove(ToldFile());
    }

    static QString ToldFile() { return DataPaths::UploadRecordFile(MakeUser()->id) + QStringLiteral(".told"); }

    // A child process of this program running `test` with the peer and
    // the replacement in its environment; started is told its id.
    QProcess::ExitStatus RunChild(const char* test, const QByteArray& oldId, const QByteArray& newId,
                                  const QByteArray& sku, std::atomic<qint64>* started = nullptr)
    {
        QProcess child;
        velmoratest::StartChildTest(child, QStringLiteral("ModelReplacementProcess.") + QLatin1String(test),
                                    {{QString::fromLatin1(kPeerVariable), m_peer.Server().Origin().toString()},
                                     {QString::fromLatin1(kOldVariable), QString::fromUtf8(oldId)},
                                     {QString::fromLatin1(kNewVariable), QString::fromUtf8(newId)},
                                     {QString::fromLatin1(kSkuVariable), QString::fromUtf8(sku)},
                                     {QString::fromLatin1(kToldVariable), ToldFile()}});
        EXPECT_TRUE(child.waitForStarted(60000));
        if (started)
            *started = child.processId();
        EXPECT_TRUE(child.waitForFinished(180000));
        m_childExitCode = child.exitCode();
        return child.exitStatus();
    }

    // The studio replacing in a child process that dies (SIGKILL) at the
    // request: before the peer acts on it, or after and before its answer.
    void RunKilledChild(const QByteArray& method, const QByteArray& path, bool done, const QByteArray& oldId,
                        const QByteArray& newId, const QByteArray& sku)
    {
        m_child = 0;
        m_killed = false;
        m_peer.SetWatch([this, method, path, done](const ModelUploadPeer::Request& request, bool acted) {
            if (m_killed || acted != done || request.method != method || !request.target.startsWith(path))
                return false;
            // The child is started before it can send anything; its id may
            // reach this thread a moment later.
            QElapsedTimer waited;
            waited.start();
            while (m_child.load() == 0 && waited.elapsed() < 60000)
                QThread::msleep(1);
            // Marked first: the test sees the child's end as soon as the
            // signal lands.
            m_killed = true;
            ::kill(static_cast<pid_t>(m_child.load()), SIGKILL);
            return !acted;
        });
        EXPECT_EQ(RunChild("DISABLED_Replaces", oldId, newId, sku, &m_child), QProcess::CrashExit);
        m_peer.SetWatch(nullptr);
        ASSERT_TRUE(m_killed);
    }

    ModelUploadPeer m_peer;
    UploadService m_service;
    int m_childExitCode = -1;
    // Outside the runs: the peer's thread may still be leaving the watch
    // when the child's end has been seen.
    std::atomic<qint64> m_child{0};
    std::atomic<bool> m_killed{false};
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
    EXPECT_EQ(RecordedReplacements(), 0u) << "nothing is left to finish";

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
    EXPECT_EQ(RecordedReplacements(), 1u) << "recorded for the next sign-in";

    m_peer.DeleteButAnswer(504, 0);
    m_peer.Server().Script("GET", "/api/files/info/user-7/CH-2", std::vector<ModelUploadPeer::Response>());
    from = m_peer.Server().Requests().size();
    const auto cloud = cloud::MakeSweepCloud(MakeUser());
    EXPECT_TRUE(cloud::uploadrecord::SweepAccount(MakeUser()->id, *cloud).empty()) << "nothing to tell";
    Print("the next sign-in's finishing", RequestOrder(m_peer, from));
    EXPECT_EQ(m_peer.ModelsWithSku("CH-2"), std::vector<QByteArray>{"new-2"});
    EXPECT_FALSE(QFile::exists(RecordFile()));
}

// The old model goes only once the new one is found there and whole: a new
// model the cloud no longer holds, or one still waiting for files, leaves
// the old one and its SKU as they were.
TEST_F(ModelReplacementTest, TheOldModelStaysWhereTheNewOneIsNotThereWhole)
{
    m_peer.AddModel("old-1", "CH-1");
    m_peer.AddPendingModel("new-pending", "Chair", 0, 1);
    for (const char* newId : {"new-gone", "new-pending"}) {
        SCOPED_TRACE(newId);
        const size_t from = m_peer.Server().Requests().size();
        const cloud::ReplacementResult result = cloud::CompleteModelReplacement(
            m_service, QString::fromLatin1(newId), {QStringLiteral("old-1"), QStringLiteral("CH-1")}, 0);
        const std::vector<std::string> order = RequestOrder(m_peer, from);
        Print(newId, order);
        EXPECT_EQ(result.code, cloud::ReplacementCode::oldModelKept);
        EXPECT_EQ(Count(order, "DELETE") + Count(order, "PATCH"), 0u);
        EXPECT_EQ(m_peer.ModelsWithSku("CH-1"), std::vector<QByteArray>{"old-1"});
        EXPECT_EQ(RecordedReplacements(), 0u);
    }
}

// The program killed (SIGKILL) at each step of a replacement, then started
// again and signed in: the new model with the SKU, the old one gone, and
// nothing else.
TEST_F(ModelReplacementTest, AProgramKilledBetweenAnyTwoStepsLeavesOneModelWithTheSkuAfterTheNextSignIn)
{
    struct Case
    {
        const char* name;
        QByteArray method;
        QByteArray path; // of the request at which the program dies
        bool done;       // whether the cloud acted on it first
    };
    const Case cases[] = {
        {"recorded, before the delete", "DELETE", "/api/files/old-", false},
        {"deleted, before the answer", "DELETE", "/api/files/old-", true},
        {"deleted, before the SKU's update", "PATCH", "/api/files/update", false},
        {"the SKU set, before the record ends", "PATCH", "/api/files/update", true},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++number;
        const QByteArray oldId = "old-" + QByteArray::number(number);
        const QByteArray newId = "new-" + QByteArray::number(number);
        const QByteArray sku = "SKU-" + QByteArray::number(number);
        m_peer.AddModel(oldId, sku);
        m_peer.AddModel(newId, "");
        const size_t from = m_peer.Server().Requests().size();
        RunKilledChild(c.method, c.path, c.done, oldId, newId, sku);
        const std::vector<std::string> killedRun = RequestOrder(m_peer, from);
        EXPECT_EQ(RecordedReplacements(), 1u) << "the replacement outlives the program";

        const size_t signIn = m_peer.Server().Requests().size();
        EXPECT_EQ(RunChild("DISABLED_SignsIn", oldId, newId, sku), QProcess::NormalExit);
        EXPECT_EQ(m_childExitCode, 0) << "the sign-in's sweep ended";
        Print(c.name, killedRun);
        Print("  then the next sign-in", RequestOrder(m_peer, signIn));
        EXPECT_EQ(m_peer.ModelsWithSku(sku), std::vector<QByteArray>{newId});
        const std::vector<QByteArray> models = m_peer.Models();
        EXPECT_EQ(std::count(models.begin(), models.end(), oldId), 0) << "the old model is gone";
        EXPECT_EQ(std::count(models.begin(), models.end(), newId), 1);
        EXPECT_FALSE(QFile::exists(RecordFile())) << "nothing is left to finish";
        EXPECT_TRUE(velmoratest::ToldBoxes(ToldFile()).isEmpty());
    }
}

// A replacement cut short (the program killed before the delete, or the
// cloud silent about it), then changed by the user in the cloud browser
// before the next sign-in, in each of the ways the browser can: the sign-in
// deletes and moves nothing, drops the replacement, and tells the user
// which model holds what.
TEST_F(ModelReplacementTest, AReplacementCutShortIsLeftAsTheUserEditedItAndTheUserIsTold)
{
    enum class Cut
    {
        killedBeforeTheDelete,
        cloudSilent,
    };
    enum class Edit
    {
        newGetsItsOwnSku,
        oldKeptUnderAnotherSku,
        newDeletedOldKeptUnderAnotherSku,
    };
    struct Case
    {
        const char* name;
        Cut cut;
        Edit edit;
    };
    const Case cases[] = {
        {"killed; the new model given a SKU of its own", Cut::killedBeforeTheDelete, Edit::newGetsItsOwnSku},
        {"killed; the old model kept under another SKU", Cut::killedBeforeTheDelete, Edit::oldKeptUnderAnotherSku},
        {"killed; the new deleted, the old kept under another SKU", Cut::killedBeforeTheDelete,
         Edit::newDeletedOldKeptUnderAnotherSku},
        {"unfinished; the new model given a SKU of its own", Cut::cloudSilent, Edit::newGetsItsOwnSku},
        {"unfinished; the old model kept under another SKU", Cut::cloudSilent, Edit::oldKeptUnderAnotherSku},
        {"unfinished; the new deleted, the old kept under another SKU", Cut::cloudSilent,
         Edit::newDeletedOldKeptUnderAnotherSku},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++number;
        const QByteArray oldId = "old-e" + QByteArray::number(number);
        const QByteArray newId = "new-e" + QByteArray::number(number);
        const QByteArray sku = "CH-e" + QByteArray::number(number);
        const QByteArray oldSku = "OLD-e" + QByteArray::number(number);
        const QByteArray newSku = "NEW-e" + QByteArray::number(number);
        m_peer.AddModel(oldId, sku, "Chair " + QByteArray::number(number));
        m_peer.AddModel(newId, "", "Chair " + QByteArray::number(number) + " new");
        const size_t from = m_peer.Server().Requests().size();
        if (c.cut == Cut::killedBeforeTheDelete) {
            RunKilledChild("DELETE", "/api/files/old-", false, oldId, newId, sku);
        } else {
            // Every delete refused unanswered, and the SKU's holder unknown.
            m_peer.RefuseDeletes(1000);
            ModelUploadPeer::Response unavailable;
            unavailable.status = 503;
            m_peer.Server().Script("GET", "/api/files/info/user-7/" + sku, unavailable);
            const cloud::ReplacementResult result = cloud::CompleteModelReplacement(
                m_service, QString::fromUtf8(newId), {QString::fromUtf8(oldId), QString::fromUtf8(sku)}, 0);
            EXPECT_EQ(result.code, cloud::ReplacementCode::unfinished);
            m_peer.RefuseDeletes(0);
            m_peer.Server().Script("GET", "/api/files/info/user-7/" + sku, std::vector<ModelUploadPeer::Response>());
        }
        const std::vector<std::string> cutRun = RequestOrder(m_peer, from);
        ASSERT_EQ(RecordedReplacements(), 1u);
        ASSERT_EQ(m_peer.ModelsWithSku(sku), std::vector<QByteArray>{oldId}) << "the old model was not deleted";

        // The user's edit, with the requests the cloud browser sends.
        const size_t editFrom = m_peer.Server().Requests().size();
        CloudModelParams none;
        CloudModelParams held;
        held.alias = QString::fromUtf8(sku);
        if (c.edit == Edit::newGetsItsOwnSku) {
            CloudModelParams own;
            own.alias = QString::fromUtf8(newSku);
            ASSERT_TRUE(m_service.UpdateModel(QString::fromUtf8(newId), none, own));
        } else {
            if (c.edit == Edit::newDeletedOldKeptUnderAnotherSku) {
                ASSERT_TRUE(m_service.DeleteModel(QString::fromUtf8(newId)));
            }
            CloudModelParams other;
            other.alias = QString::fromUtf8(oldSku);
            ASSERT_TRUE(m_service.UpdateModel(QString::fromUtf8(oldId), held, other));
        }
        const std::vector<std::string> edits = RequestOrder(m_peer, editFrom);
        const std::vector<QByteArray> before = m_peer.Models();

        const size_t signIn = m_peer.Server().Requests().size();
        EXPECT_EQ(RunChild("DISABLED_SignsIn", oldId, newId, sku), QProcess::NormalExit);
        EXPECT_EQ(m_childExitCode, 0);
        const std::vector<std::string> swept = RequestOrder(m_peer, signIn);
        Print(c.name, cutRun);
        Print("  the user's edit", edits);
        Print("  then the next sign-in", swept);
        EXPECT_EQ(Count(swept, "DELETE") + Count(swept, "PATCH"), 0u) << "nothing deleted or moved";
        EXPECT_EQ(m_peer.Models(), before);
        switch (c.edit) {
        case Edit::newGetsItsOwnSku:
            EXPECT_EQ(m_peer.Sku(oldId), sku);
            EXPECT_EQ(m_peer.Sku(newId), newSku);
            break;
        case Edit::oldKeptUnderAnotherSku:
            EXPECT_EQ(m_peer.Sku(oldId), oldSku);
            EXPECT_EQ(m_peer.Sku(newId), QByteArray());
            break;
        case Edit::newDeletedOldKeptUnderAnotherSku:
            EXPECT_EQ(m_peer.Sku(oldId), oldSku);
            break;
        }
        EXPECT_FALSE(QFile::exists(RecordFile())) << "the replacement is dropped";
        // Told which model holds what.
        const QStringList told = velmoratest::ToldBoxes(ToldFile());
        ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(told[0].startsWith(TranslatorMessage::Tr(QStringLiteral("#ReplacementLeftAsEdited")).arg(QString::fromUtf8(sku))))
            << told[0].toStdString();
        const QString oldName = QStringLiteral("Chair %1").arg(number);
        const QString newName = QStringLiteral("Chair %1 new").arg(number);
        const auto line = [](const char* key) { return TranslatorMessage::Tr(QString::fromLatin1(key)); };
        if (c.edit == Edit::newGetsItsOwnSku) {
            EXPECT_TRUE(told[0].contains(line("#ReplacementModelHoldsSku").arg(oldName, QString::fromUtf8(sku))));
            EXPECT_TRUE(told[0].contains(line("#ReplacementModelHoldsSku").arg(newName, QString::fromUtf8(newSku))));
        } else {
            EXPECT_TRUE(told[0].contains(line("#ReplacementModelHoldsSku").arg(oldName, QString::fromUtf8(oldSku))));
            EXPECT_TRUE(told[0].contains(c.edit == Edit::oldKeptUnderAnotherSku
                                             ? line("#ReplacementModelHoldsNoSku").arg(newName)
                                             : line("#ReplacementModelGone").arg(newName)));
            EXPECT_TRUE(told[0].contains(line("#ReplacementSkuFree").arg(QString::fromUtf8(sku))));
        }
        QFile::remove(ToldFile());
    }
}

// The sign-in hands the sweep to its worker and returns while the cloud
// still holds the first request; the sweep then ends by itself.
TEST_F(ModelReplacementTest, TheSignInWaitsForNoFinishing)
{
    m_peer.AddModel("new-9", "");
    // Recorded as the replacement begins, the old model already gone, and
    // let go of as a program that ended there.
    ASSERT_TRUE(cloud::RecordReplacement(m_service, QStringLiteral("old-9"), QStringLiteral("new-9"), QStringLiteral("CH-99")));
    ASSERT_EQ(RecordedReplacements(), 1u);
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
    cloud::uploadrecord::SweepRecordAtSignIn([](const SharedUserInfo& user) { return cloud::MakeSweepCloud(user); });
    RegService::Instance().SetCurrentUser(MakeUser());
    RegService::Instance().NotifyLogIn();
    {
        // Returned from the sign-in; the worker's first request is held.
        std::unique_lock<std::mutex> lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return held; }));
        released = true;
        changed.notify_all();
    }
    EXPECT_TRUE(cloud::uploadrecord::WaitForSignInSweep(120000));
    RegService::Instance().SetCurrentUser(nullptr);
    m_peer.SetWatch(nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_FALSE(signInWaited) << "the sign-in waited for the cloud";
    }
    EXPECT_EQ(m_peer.ModelsWithSku("CH-99"), std::vector<QByteArray>{"new-9"}) << "the old model was gone already";
    EXPECT_FALSE(QFile::exists(RecordFile()));
}

// Run by the tests above as the studio's upload road once the new model is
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

// Run by the tests above as the studio's next start: its sweep at sign-in,
// the boxes it tells written down.
TEST(ModelReplacementProcess, DISABLED_SignsIn)
{
    if (ModelUploadPeer::JoinFromChildProcess(kPeerVariable).isEmpty())
        GTEST_SKIP() << "run by ModelReplacementTest";
    ASSERT_TRUE(velmoratest::SignInAndSweep(MakeUser(), qEnvironmentVariable(kToldVariable)));
}

} // namespace
