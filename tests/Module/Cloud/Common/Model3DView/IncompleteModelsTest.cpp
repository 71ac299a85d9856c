// A model the cloud created for a failed 3D View upload and then refused to
// remove, across the end of the program: the record of it in the data
// folder, read back as outside input, and its removal by the next process
// when the account signs in.
// The suite keeps the test main's own home folder, which the child
// process it starts inherits.
#include "Module/Cloud/Common/BackoffClock.h"
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/Model3DView/IncompleteModels.h"
#include "Module/Cloud/Common/Model3DView/IncompleteModelsRecord.h"
#include "Module/Cloud/Common/ModelStatus/CheckingClock.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/RegService/RegService.h"
#include "tests/Module/Cloud/Common/Model3DView/UploadFixture.h"
#include "tests/support/ModelUploadPeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThreadPool>

#include <thread>

using namespace uploadtest;
using velmoratest::ModelUploadPeer;

namespace {

constexpr const char kPeerVariable[] = "VELMORA_INCOMPLETE_MODELS_PEER";


// The first try of an upload whose second file breaks off for good, so the
// cloud holds a model of which only the preview arrived.
class IncompleteModelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        CheckingClock::Install(std::make_shared<SteadyCheckingClock>(1000.0));
        network::BackoffClock::SetScale(0.001);
        QFile::remove(RecordFile());
        m_rig.AddFrames(4, 320, 240);
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        m_peer.NumberModels();
        m_peer.SetStorageFaults(&FirstTryBreaksOffAtItsSecondFile);
    }
    void TearDown() override
    {
        network::BackoffClock::SetScale(1.0);
        CheckingClock::Install(std::make_shared<SteadyCheckingClock>());
    }

    static QString RecordFile() { return DataPaths::IncompleteModelsFile(MakeUser()->id); }


    // A new process of this program, in which the account signs in.
    bool SignInInAnotherProcess()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kPeerVariable), m_peer.Server().Origin().toString());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=IncompleteModelsProcess.DISABLED_SignsIn"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        return child.waitForFinished(120000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    }

    // A new process of this program that uploads the rig's 3D View, as the
    // studio does, until it is killed.
    void StartUploadingProcess(QProcess& child)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kPeerVariable), m_peer.Server().Origin().toString());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=IncompleteModelsProcess.DISABLED_UploadsUntilKilled"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
    }

    // "METHOD path" of the peer's requests from `from` on, storage folded.
    QStringList RequestOrder(size_t from)
    {
        QStringList order;
        const auto& requests = m_peer.Server().Requests();
        for (size_t i = from; i < requests.size(); ++i) {
            QByteArray path = requests[i].target.split('?').front();
            if (path.startsWith("/upload"))
                path = "/upload";
            const QString line = QString::fromLatin1(requests[i].method + ' ' + path);
            if (order.isEmpty() || order.back() != line)
                order << line;
        }
        return order;
    }

    SessionRig m_rig;
    ModelUploadPeer m_peer;
};

// The studio killed mid-upload (SIGKILL: no destructor, no removal runs)
// leaves its model recorded, and the next process's sign-in removes it.
TEST_F(IncompleteModelsTest, AModelOfAnUploadKilledMidTransferIsRemovedAtTheNextSignIn)
{
    // Every storage transfer of the first upload fails and is retried, so
    // the upload is under way, its model made, whenever the kill comes.
    m_peer.SetStorageFaults([](int request, int) {
        return request == 1 ? std::vector<velmoratest::StoragePeer::Step>{velmoratest::StoragePeer::Sticky(
                                  velmoratest::StoragePeer::Answer(503))}
                            : std::vector<velmoratest::StoragePeer::Step>{};
    });
    QProcess child;
    StartUploadingProcess(child);
    ASSERT_TRUE(child.waitForStarted(30000));
    // The first storage request comes after the cloud made the model.
    for (int i = 0; i < 12000 && m_peer.RequestsTo("PUT", "/upload").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(m_peer.RequestsTo("PUT", "/upload").empty()) << "the child never uploaded";
    child.kill();
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    ASSERT_EQ(m_peer.Models(), std::vector<QByteArray>{"model-9-1"});
    EXPECT_TRUE(m_peer.RequestsTo("DELETE", "/").empty());

    const size_t before = m_peer.Server().Requests().size();
    ASSERT_TRUE(SignInInAnotherProcess());
    EXPECT_TRUE(m_peer.Models().empty()) << "the next process removed the half model";
    EXPECT_EQ(RequestOrder(before), QStringList{QStringLiteral("DELETE /api/files/model-9-1")});
    EXPECT_FALSE(QFile::exists(RecordFile())) << "nothing is left to remove";
}

// Against a cloud that takes the removal and never answers, the sign-in
// returns at once, the removal goes on off the GUI thread and ends within
// one request's limit, and the model stays recorded for the next try.
TEST_F(IncompleteModelsTest, SignInWaitsForNoRemovalAndTheRemovalEndsWithinItsLimit)
{
    ASSERT_TRUE(incompleterecord::Save(MakeUser()->id, {"m-held"}));
    ModelUploadPeer::Response silent;
    silent.never = true;
    m_peer.Server().Script("DELETE", "/api/files/m-held", silent);
    RemoveIncompleteModelsAtSignIn();
    RegService::Instance().SetCurrentUser(MakeUser());
    QElapsedTimer clock;
    clock.start();
    RegService::Instance().NotifyLogIn();
    EXPECT_GT(QThreadPool::globalInstance()->activeThreadCount(), 0)
        << "the sign-in returned only once the removal had ended";
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(300000));
    // The removal's own limit is 30 s; a second attempt's would pass this.
    EXPECT_LT(clock.elapsed(), 45000);
    RegService::Instance().SetCurrentUser(nullptr);
    EXPECT_EQ(incompleterecord::Load(MakeUser()->id), std::vector<QByteArray>{"m-held"});
    EXPECT_GE(m_peer.RequestsTo("DELETE", "/api/files/m-held").size(), 1u);
    QFile::remove(RecordFile());
}

// The record holds what it is given up to the reader's bound, and what it
// writes always reads back: ids of the longest length made of characters
// that JSON doubles, as many as a record names.
TEST(IncompleteModelsRecord, WhatIsWrittenReadsBack)
{
    using incompleterecord::Read;
    using incompleterecord::Write;
    const QString account = QStringLiteral("user-7");
    const auto ids = [](int count, char c) {
        std::vector<QByteArray> made;
        for (int i = 0; i < count; ++i)
            made.push_back(QByteArray::number(i) + QByteArray(incompleterecord::kMaxModelIdLength - 3, c));
        return made;
    };
    const std::vector<QByteArray> quotes = ids(252, '"');
    const QByteArray text = Write(account, quotes);
    EXPECT_LE(text.size(), incompleterecord::kMaxRecordBytes);
    EXPECT_EQ(Read(text, account), quotes);

    // More than fits: what is written is what reads back, the first ones.
    const std::vector<QByteArray> backslashes = ids(incompleterecord::kMaxModels, '\\');
    const QByteArray full = Write(account, backslashes);
    EXPECT_LE(full.size(), incompleterecord::kMaxRecordBytes);
    const std::vector<QByteArray> back = Read(full, account);
    ASSERT_FALSE(back.empty());
    EXPECT_TRUE(std::equal(back.begin(), back.end(), backslashes.begin()));

    // Saved and loaded through the account's file, and saved again over it
    // without setting it aside as unreadable.
    const QString file = DataPaths::IncompleteModelsFile(account);
    QFile::remove(file + QStringLiteral(".broken"));
    ASSERT_TRUE(incompleterecord::Save(account, quotes));
    EXPECT_EQ(incompleterecord::Load(account), quotes);
    std::vector<QByteArray> fewer(quotes.begin() + 1, quotes.end());
    ASSERT_TRUE(incompleterecord::Save(account, fewer));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".broken")));
    EXPECT_EQ(incompleterecord::Load(account), fewer);
    QFile::remove(file);
}

TEST_F(IncompleteModelsTest, AModelTheCloudRefusedToRemoveIsRemovedByTheNextProcessAtSignIn)
{
    // The cloud refuses every removal of this run.
    m_peer.RefuseDeletes(1000);
    EXPECT_EQ(m_rig.RunUnchecked(UploadPath::storageLinks).code, int(GeneratorCode::uploadingFailed));
    ASSERT_EQ(m_peer.Models(), std::vector<QByteArray>{"model-9-1"});
    const size_t refused = m_peer.RequestsTo("DELETE", "/api/files/model-9-1").size();
    EXPECT_GE(refused, 1u);
    EXPECT_TRUE(QFile::exists(RecordFile())) << "the model is recorded in the account's folder";

    // The program ends; the cloud takes removals again; the next run signs in.
    m_peer.RefuseDeletes(0);
    ASSERT_TRUE(SignInInAnotherProcess());
    EXPECT_TRUE(m_peer.Models().empty()) << "the new process removed the half model";
    EXPECT_EQ(m_peer.RequestsTo("DELETE", "/api/files/model-9-1").size(), refused + 1);
    EXPECT_FALSE(QFile::exists(RecordFile())) << "nothing is left to remove";

    // A later sign-in asks the cloud nothing.
    ASSERT_TRUE(SignInInAnotherProcess());
    EXPECT_EQ(m_peer.RequestsTo("DELETE", "/").size(), refused + 1);
}

// A broken record in the account's folder is set aside, not written over,
// when the next refused model is recorded.
TEST_F(IncompleteModelsTest, ABrokenRecordIsKeptAsideWhenTheNextModelIsRecorded)
{
    const QString file = RecordFile();
    ASSERT_FALSE(file.isEmpty());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    const QByteArray broken = "{\"account\": \"user-7\", \"models\": [\"m-1\"";
    {
        QFile record(file);
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        ASSERT_EQ(record.write(broken), broken.size());
    }
    m_peer.RefuseDeletes(1000);
    EXPECT_FALSE(RemoveIncompleteModel("m-2", *MakeUser()));
    QFile aside(file + QStringLiteral(".broken"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), broken);
    EXPECT_EQ(incompleterecord::Load(MakeUser()->id), std::vector<QByteArray>{"m-2"});
    m_peer.RefuseDeletes(0);
    QFile::remove(aside.fileName());
    RemoveRememberedIncompleteModels(*MakeUser());
    EXPECT_FALSE(QFile::exists(file));
}

// The record read back: the account's model ids only; a broken, foreign,
// oversized or deeply nested record gives none, an id that names no model
// is left out and the rest kept.
TEST(IncompleteModelsRecord, ReadsTheAccountsModelIdsAndNothingFromABrokenRecord)
{
    using incompleterecord::Read;
    using incompleterecord::Write;
    const QString account = QStringLiteral("user-7");
    std::vector<QByteArray> many;
    QByteArray manyRecord = R"({"account":"user-7","models":[)";
    for (int i = 0; i < incompleterecord::kMaxModels + 40; ++i) {
        many.push_back("m-" + QByteArray::number(i));
        manyRecord += (i ? ",\"" : "\"") + many.back() + "\"";
    }
    manyRecord += "]}";
    const QByteArray written = Write(account, {"m-1", "m-2"});
    struct Case
    {
        const char* name;
        QByteArray bytes;
        std::vector<QByteArray> ids;
    };
    const Case cases[] = {
        {"as written", written, {"m-1", "m-2"}},
        {"another account's", Write(QStringLiteral("user-8"), {"m-1"}), {}},
        {"cut short", written.left(written.size() / 2), {}},
        {"empty", QByteArray(), {}},
        {"no JSON", "m-1\nm-2\n", {}},
        {"an array", "[\"m-1\"]", {}},
        {"models no array", R"({"account":"user-7","models":"m-1"})", {}},
        {"account no text", R"({"account":7,"models":["m-1"]})", {}},
        {"ids that name no model",
         R"({"account":"user-7","models":["", ".", "..", "a\u0001b", 5, null, "ok", ")" + QByteArray(129, 'x') +
             R"(", "ok", ")" + QByteArray(128, 'y') + R"("]})",
         {"ok", QByteArray(128, 'y')}},
        {"more than a record holds", manyRecord,
         std::vector<QByteArray>(many.begin(), many.begin() + incompleterecord::kMaxModels)},
        {"oversized", R"({"account":"user-7","models":["m-1"],"pad":")" +
                          QByteArray(incompleterecord::kMaxRecordBytes, 'p') + R"("})",
         {}},
        {"deeply nested", QByteArray(20000, '[') + QByteArray(20000, ']'), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.bytes, account), c.ids);
    }
    EXPECT_TRUE(Read(written, QString()).empty()) << "no account, no models";
}

// Run by the kill test as the studio uploading a 3D View: it points the
// cloud at the peer and uploads until the test kills it.
TEST(IncompleteModelsProcess, DISABLED_UploadsUntilKilled)
{
    if (ModelUploadPeer::JoinFromChildProcess(kPeerVariable).isEmpty())
        GTEST_SKIP() << "run by IncompleteModelsTest";
    SessionRig rig;
    rig.AddFrames(4, 320, 240);
    rig.RunUnchecked(UploadPath::storageLinks);
}

// Run by the tests above as the studio's next start: it points the cloud at
// the peer, installs the start-up's removal at sign-in, and signs the
// account in.
TEST(IncompleteModelsProcess, DISABLED_SignsIn)
{
    if (ModelUploadPeer::JoinFromChildProcess(kPeerVariable).isEmpty())
        GTEST_SKIP() << "run by IncompleteModelsTest";
    RemoveIncompleteModelsAtSignIn();
    RegService::Instance().SetCurrentUser(MakeUser());
    RegService::Instance().NotifyLogIn();
    // The removal runs beside the sign-in; the process ends after it.
    QThreadPool::globalInstance()->waitForDone();
    RegService::Instance().SetCurrentUser(nullptr);
}

} // namespace
