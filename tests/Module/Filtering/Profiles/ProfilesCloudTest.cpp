/*
 * Saves, deletes and syncs filter presets against a loopback cloud, then checks what ends up in
 * the presets file, in the signed-in user's record and in the peer's log of requests. The fixture
 * starts the peer, points the endpoints at it and signs in one account. Tests prepare local
 * presets through Store(), place a cloud copy behind a reference, and run ProfileManager or
 * SyncProfilesWithCloud. In mode 0 two pieces of state decide which way a sync goes: the
 * WasChanged mark of the local presets and the reference in m_user->settings. A derived fixture
 * runs the same setup with the peer behind a proxy.
 */
#include "tests/Module/Filtering/Profiles/ProfilesFixture.h"

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Module/Cloud/Common/Proxy.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/ZipBuffer/ZipBuffer.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/LoopbackProxy.h"
#include "tests/support/ProxiedRequests.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QNetworkProxy>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <vector>

namespace profilestest {
namespace {

using velmoratest::CloudPeer;
using LoopbackWebServer = velmoratest::LoopbackWebServer;

const QString kAnn = QStringLiteral("ann@x.org");

// A signed-in user whose account lives on the loopback cloud, which takes
// multi-part uploads, settings patches and download-link requests.
class ProfilesCloudTest : public ProfilesTest
{
protected:
    // The order matters: the peer must be running before its URL can be taken for the probe, and
    // the account must exist before a token is issued for it. The user goes into RegService last,
    // once the record is complete.
    void SetUp() override
    {
        ProfilesTest::SetUp();
        // QNetworkProxy's application proxy is process-wide, so one set earlier would also catch
        // the requests meant for the loopback server.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_proxied ? m_peer.StartProxied() : m_peer.Start());
        m_peer.Install();
        m_peer.Server().Script("GET", "/probe", CloudPeer::Json(200, "ok"));
        // Starts from the endpoints in force and changes the probe address alone, so the rest stay
        // as they were. The probe then gets its 200 from the loopback server instead of a site on
        // the network.
        CloudEndpoints endpoints = CloudEndpoints::Current();
        endpoints.probeSite = m_peer.Server().Url(QStringLiteral("/probe"));
        CloudEndpoints::Install(endpoints);

        velmoratest::UsersPeer::Account ann;
        ann.username = kAnn;
        ann.password = QStringLiteral("Ann-pass-5151");
        ann.alias = QStringLiteral("ann");
        m_peer.Users().AddAccount(ann);
        // The test and RegService share this one object. That is why a new reference written by a
        // save can be read straight from m_user->settings afterwards.
        m_user = std::make_shared<UserInfo>();
        m_user->id = QStringLiteral("user-1");
        m_user->username = kAnn;
        m_user->jwt = m_peer.Users().IssueToken(kAnn);
        RegService::Instance().SetCurrentUser(m_user);
    }

    // RegService is a singleton that outlives the fixture, so the user is taken out here and the
    // next test does not start signed in as this one's.
    void TearDown() override { RegService::Instance().SetCurrentUser(nullptr); }

    size_t Requests() { return m_peer.Server().Requests().size(); }
    // Counts uploads begun. The request that completes an upload has a path starting with the same
    // text and is counted by the first call too, so it is subtracted: one finished upload gives 2
    // - 1 = 1.
    size_t Uploads() const { return m_peer.RequestsTo("POST", "/multipart/api/files").size() -
                                    m_peer.RequestsTo("POST", "/multipart/api/files/multipart-complete").size(); }

    // The cloud copy: its reference in the account, one link to a ZIP of
    // the document under any entry name.
    void ServeCloudCopy(const QByteArray& document, const QByteArray& reference = "copy-9")
    {
        // The entry is deliberately not called profile.json: a download has to accept the single
        // entry whatever its name is.
        const std::shared_ptr<QByteArray> zip = ZipBuffer::ZipSingleFile({document, QStringLiteral("any.json")});
        ASSERT_TRUE(zip);
        ServeBody(*zip, reference);
    }
    // Serves the bytes as they are, so a test can also offer something that is no ZIP. The chain
    // has three links: the reference in the user's record, the API's answer to that reference
    // holding one URL, and the file at that URL.
    void ServeBody(const QByteArray& body, const QByteArray& reference = "copy-9")
    {
        // Changes the record on the test's side alone; the account kept by the peer is not
        // touched.
        m_user->settings = QString::fromUtf8(reference);
        const QString link = m_peer.Server().Url(QStringLiteral("/store/profile.zip"));
        m_peer.ScriptDownload(reference, {CloudPeer::Json(200, R"({"data":{"attributes":{"urls":[")" + link.toUtf8()
                                                                    + R"("]}}})")});
        LoopbackWebServer::Response file;
        file.body = body;
        file.contentType = "application/zip";
        m_peer.Server().Script("GET", "/store/profile.zip", file);
    }

    // Raw bytes rather than parsed JSON, so a comparison also notices a file rewritten with the
    // same content in another layout. A file that cannot be opened gives an empty array.
    QByteArray FileBytes() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Files beside the presets file other than itself (temporary copies).
    QStringList Leftovers() const
    {
        QStringList names = QDir(QString::fromStdString(m_dir.Path())).entryList(QDir::Files);
        names.removeAll(QStringLiteral("profile.json"));
        return names;
    }

    // SetUp() reads this to choose how the peer starts, so a derived fixture has to set it before
    // calling the base SetUp().
    bool m_proxied = false; // the cloud under names only a proxy reaches
    CloudPeer m_peer;
    SharedUserInfo m_user;
};

TEST_F(ProfilesCloudTest, ASaveUploadsTheZippedPresetsAndTheAccountRefersToThem)
{
    // A value away from neutral, so that the saved preset has something in the vibrance group to
    // hold.
    Engine().GetColorSettings().SetVibrance(0.7f);
    ASSERT_TRUE(ProfileManager::Instance().SaveProfile(QStringLiteral("Vivid"), VexaImgProc::ProcessingVibrance))
        << velmoratest::TakeLogLines().join("\n").toStdString();

    // WasChanged sits in the same JSON object as the presets, beside their names. It has to be
    // gone once the upload and the account update have both succeeded.
    EXPECT_FALSE(FileDocument().contains("WasChanged"));
    EXPECT_TRUE(FileDocument().contains("Vivid"));
    EXPECT_TRUE(ProfileManager::Instance().IsUnchangedSinceSync());
    // The new reference must arrive in two places: the local record, and the account at the peer,
    // which is where another sign-in would find it.
    EXPECT_EQ(m_user->settings, QStringLiteral("resource-1"));
    EXPECT_EQ(m_peer.Users().AccountOf(kAnn).attributes.value("settings").toString(), QStringLiteral("resource-1"));

    // The path also matches the completing request, so front() is used to get the first one, which
    // announces the file.
    const auto initial = m_peer.RequestsTo("POST", "/multipart/api/files");
    ASSERT_FALSE(initial.empty());
    EXPECT_TRUE(initial.front().headers.value("user-agent").startsWith("OBQT-Desktop-WIN/"));
    EXPECT_TRUE(initial.front().body.contains("\"profile\"")) << initial.front().body.constData();
    EXPECT_FALSE(initial.front().body.contains(m_dir.Path().c_str())) << "no local folder reaches the cloud";
    // The announcement says what follows: a ZIP archive, not gzip-compressed
    // text (a storage serving it as gzip would break every download).
    const QJsonArray files = QJsonDocument::fromJson(initial.front().body)
                                 .object()
                                 .value("data")
                                 .toObject()
                                 .value("attributes")
                                 .toObject()
                                 .value("files")
                                 .toArray();
    ASSERT_EQ(files.size(), 1) << initial.front().body.constData();
    const QJsonObject file = files.at(0).toObject();
    EXPECT_EQ(file.value("type").toString(), QStringLiteral("arbitrary"));
    EXPECT_EQ(file.value("contentType").toString(), QStringLiteral("application/zip"));
    EXPECT_FALSE(file.contains("contentEncoding")) << initial.front().body.constData();
    EXPECT_TRUE(m_peer.MultiPart().Complaints().isEmpty()) << m_peer.MultiPart().Complaints().join("; ").toStdString();

    // The stored object is a ZIP of one entry "profile.json" holding the
    // presets without the change mark.
    const QByteArray object = m_peer.MultiPart().Object(QStringLiteral("key-0"));
    ASSERT_FALSE(object.isEmpty());
    // The object is written to disk because the unzip tool reads files. It gives a reading of the
    // archive that does not depend on ZipBuffer, which the program itself uses for packing.
    const QString zipPath = QString::fromStdString(m_dir.File("uploaded.zip"));
    QFile zipFile(zipPath);
    ASSERT_TRUE(zipFile.open(QIODevice::WriteOnly));
    zipFile.write(object);
    zipFile.close();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), zipPath});
    ASSERT_TRUE(unzip.waitForFinished(120000));
    const QString listing = QString::fromLocal8Bit(unzip.readAllStandardOutput());
    // White space right before the name and a line end right after it mean that the entry is
    // stored without a folder: "presets/profile.json" would not match.
    EXPECT_TRUE(listing.contains(QRegularExpression(QStringLiteral("\\sprofile\\.json\\n")))) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("1 file"))) << listing.toStdString();
    // The second reading goes through the program's own unpacker, to get at the JSON inside.
    const std::shared_ptr<QByteArray> entry = ZipBuffer::UnzipSingleFile(object, QStringLiteral("profile.json"));
    ASSERT_TRUE(entry);
    const QJsonObject uploaded = QJsonDocument::fromJson(*entry).object();
    EXPECT_TRUE(uploaded.contains("Vivid"));
    EXPECT_FALSE(uploaded.contains("WasChanged"));
}

// The upload does not hold the GUI thread: what is queued there runs while
// the preset is still on its way, and the save still reports the outcome.
TEST_F(ProfilesCloudTest, ASaveKeepsTheGuiThreadRunningWhileItUploads)
{
    // The queued call can run only if SaveProfile() lets this thread's event loop turn before it
    // returns. Nothing else in the test processes events, so a save that blocked the thread would
    // leave ran false.
    bool ran = false;
    size_t completesWhenRun = 0;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            ran = true;
            // Notes how many uploads were complete at that moment. Zero here and one after the
            // save prove that the call ran during the upload and not after it.
            completesWhenRun = m_peer.RequestsTo("POST", "/multipart/api/files/multipart-complete").size();
        },
        Qt::QueuedConnection);
    EXPECT_TRUE(ProfileManager::Instance().SaveProfile(QStringLiteral("Vivid"), VexaImgProc::ProcessingVibrance));
    EXPECT_TRUE(ran) << "the GUI thread ran nothing during the upload";
    EXPECT_EQ(completesWhenRun, 0u);
    EXPECT_EQ(m_peer.RequestsTo("POST", "/multipart/api/files/multipart-complete").size(), 1u);
    EXPECT_EQ(m_user->settings, QStringLiteral("resource-1"));
}

TEST_F(ProfilesCloudTest, DeletingTwoPresetsUploadsOnceAndSignalsEachAfterTheFileChanged)
{
    // Store() writes the presets without going through ProfileManager, so these three saves send
    // nothing to the cloud and the single upload counted below belongs to the deletion.
    Store().SaveProfile(QStringLiteral("A"), 0);
    Store().SaveProfile(QStringLiteral("B"), 0);
    Store().SaveProfile(QStringLiteral("C"), 0);
    SignalLog log;
    QStringList namesInFileAtSignal;
    // Each signal overwrites the list, so the check below sees the state at the last one. Since
    // the list must equal just "C", the WasChanged key may not be in the file at that moment
    // either.
    auto connection = QObject::connect(&ProfileManager::Instance(), &ProfileManager::SignalProfileDeleted,
                                       [&](const QString&) { namesInFileAtSignal = FileDocument().keys(); });
    ProfileManager::Instance().DeleteProfiles({QStringLiteral("B"), QStringLiteral("A")});
    QObject::disconnect(connection);
    // The signals follow the order of the names passed in, B before A, not the alphabet.
    EXPECT_EQ(log.lines, QStringList({"Deleted:B", "Deleted:A"}));
    EXPECT_EQ(namesInFileAtSignal, QStringList{"C"});
    EXPECT_EQ(m_peer.RequestsTo("POST", "/multipart/api/files/multipart-complete").size(), 1u);
    EXPECT_EQ(Uploads(), 1u);
    EXPECT_TRUE(ProfileManager::Instance().IsUnchangedSinceSync());
}

TEST_F(ProfilesCloudTest, ARefusedAccountUpdateKeepsTheChangeMark)
{
    // The refusal hits the step after the upload: the file is stored, but the account does not
    // take the new reference. The save therefore counts as failed, and the mark stays so that a
    // later sync still sees local changes.
    m_peer.Users().FailNext({CloudPeer::ApiError(422, "invalid", 422)});
    m_user->settings = QStringLiteral("older");
    EXPECT_FALSE(ProfileManager::Instance().SaveProfile(QStringLiteral("A"), 0));
    EXPECT_TRUE(FileDocument().value("WasChanged").toBool());
    EXPECT_EQ(m_user->settings, QStringLiteral("older")) << "the account still refers to the older copy";
}

// After the preset's upload the API cannot be reached: it refuses the
// account update at once for a while, then takes it and never answers. The
// update's retries wait off the GUI thread, whose loop goes on, and end with
// the time-out once the update's own limit has gone by.
TEST_F(ProfilesCloudTest, AnAccountUpdateTheApiCannotAnswerNeitherHoldsTheWindowNorOutlastsItsLimit)
{
    // The program's waiting dialog; its show request comes from the thread
    // that waits.
    QThread* const gui = QThread::currentThread();
    // Atomic because the callbacks can run on the waiting thread while the GUI thread goes on with
    // its event loop.
    std::atomic<int> shows{0}, hides{0};
    std::atomic<bool> waitedOnGui{false};
    CloudWaitingDialog::Install(
        [&] {
            ++shows;
            if (QThread::currentThread() == gui)
                waitedOnGui = true;
        },
        [&] { ++hides; });
    // The first 20 answers come at once, so they exercise the repeated attempts; the 64 after them
    // never come, so an attempt has to end by time. Both numbers are meant to be larger than the
    // retries can use up, since an exhausted list would let the update through.
    std::vector<CloudPeer::Response> answers(20, CloudPeer::ApiError(503, "unavailable", 503));
    answers.insert(answers.end(), 64, CloudPeer::NoAnswer());
    m_peer.Users().FailNext(answers);
    m_user->settings = QStringLiteral("older");
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    // The ticks are delivered by the GUI thread's event loop, so a count above zero shows that the
    // loop ran while the save was waiting.
    tick.start(50);
    QElapsedTimer clock;
    clock.start();
    const bool saved = ProfileManager::Instance().SaveProfile(QStringLiteral("A"), 0);
    const qint64 took = clock.elapsed();
    tick.stop();
    // The callbacks refer to locals of this test, so they must be removed before it returns.
    CloudWaitingDialog::Install(nullptr, nullptr);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(FileDocument().value("WasChanged").toBool());
    EXPECT_EQ(m_user->settings, QStringLiteral("older")) << "the account still refers to the older copy";
    // Tells a time-out apart from the 503 answers given earlier: the last error has to be the
    // missing connection, not a server's reply.
    EXPECT_TRUE(RegService::Instance().GetLastError().IsNoConnection()) << "it ended with its time-out";
    EXPECT_GT(ticks, 0) << "the GUI thread's event loop stood still";
    EXPECT_FALSE(waitedOnGui) << "the account update waited on the GUI thread";
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 1);
    // The update's part of the save, the upload before it taken off by the
    // peer's own clock; a generous margin that a second wait would pass.
    const auto uploads = m_peer.RequestsTo("POST", "/multipart/api/files");
    const auto updates = m_peer.RequestsTo("PATCH", "/api/users");
    ASSERT_FALSE(uploads.empty());
    ASSERT_FALSE(updates.empty());
    // The two arrival times come from the same clock, so their difference is the time from the
    // first upload request to the first update. If the save took 9000 ms and the PATCH came 1500
    // ms after the POST, 7500 ms count as updating. The bound is one and a half times the limit,
    // which a second full wait would exceed.
    const qint64 updating = took - (updates.front().receivedMs - uploads.front().receivedMs);
    EXPECT_LT(updating, orbqApi::kUserLimitMs + orbqApi::kUserLimitMs / 2);
}

TEST_F(ProfilesCloudTest, NoLocalChangeAndACloudCopyDownloadsAndReloads)
{
    ServeCloudCopy(R"({"Cloudy": {"tint": 0.5}})");
    SignalLog log;
    // Starts at -1, a value that no sync reports, so an outcome left unwritten is noticed. In
    // these tests 0 stands for nothing done, 1 for an upload and 2 for a download.
    int outcome = -1;
    EXPECT_TRUE(SyncProfilesWithCloud(outcome, 0));
    EXPECT_EQ(outcome, 2);
    EXPECT_EQ(ProfileManager::Instance().GetProfileNames(), QStringList{"Cloudy"});
    EXPECT_EQ(log.lines, QStringList{"Reloaded"});
    EXPECT_TRUE(FileDocument().contains("Cloudy"));
    // The download goes through a temporary file beside the presets file; none may be left once
    // the presets have been replaced.
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(", ").toStdString();
    EXPECT_EQ(Uploads(), 0u);
}

TEST_F(ProfilesCloudTest, NothingOnEitherSideDoesNothing)
{
    // SetUp() may already have caused requests, so the check compares with a count taken here
    // instead of with zero.
    const size_t before = Requests();
    int outcome = -1;
    EXPECT_TRUE(SyncProfilesWithCloud(outcome, 0));
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(Requests(), before);

    RegService::Instance().SetCurrentUser(nullptr);
    // A value outside the known outcomes shows that the call returns before writing to it when
    // there is no user.
    outcome = 7;
    EXPECT_FALSE(SyncProfilesWithCloud(outcome, 0));
    EXPECT_EQ(outcome, 7) << "nobody signed in leaves the record alone";
}

TEST_F(ProfilesCloudTest, LocalChangesWithoutACloudCopyUploadWithoutAsking)
{
    Store().SaveProfile(QStringLiteral("Local"), 0);
    // The store's save alone does not stand for a change since the last sync; setting the flag
    // does, and it is what makes the sync see local changes.
    Store().SetJsonFlag(true);
    // Installed although no question is expected: should one appear, it is answered and recorded
    // in Seen() rather than leaving the test waiting at a modal box.
    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::SecondButton);
    int outcome = -1;
    EXPECT_TRUE(SyncProfilesWithCloud(outcome, 0));
    EXPECT_EQ(outcome, 1);
    EXPECT_EQ(Uploads(), 1u);
    EXPECT_TRUE(answerer->Seen().empty());
    EXPECT_TRUE(ProfileManager::Instance().IsUnchangedSinceSync());
}

TEST_F(ProfilesCloudTest, LocalChangesAndACloudCopyAskAndTheSecondButtonDownloads)
{
    Store().SaveProfile(QStringLiteral("Local"), 0);
    Store().SetJsonFlag(true);
    ServeCloudCopy(R"({"Cloudy": {}})");
    QStringList buttons;
    // The callback runs for every box shown. The list is filled at the first box, the question,
    // and the early return keeps the buttons of the later result message out of the count.
    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::SecondButton, [&](QWidget* box) {
        if (!buttons.isEmpty())
            return; // the result's message
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->isVisible())
                buttons << button->text();
    });
    int outcome = -1;
    EXPECT_TRUE(SyncProfilesWithCloud(outcome, 0));
    EXPECT_EQ(outcome, 2);
    EXPECT_EQ(buttons.size(), 2) << buttons.join(", ").toStdString();
    ASSERT_GE(answerer->Seen().size(), 1u);
    EXPECT_EQ(ProfileManager::Instance().GetProfileNames(), QStringList{"Cloudy"});
    EXPECT_EQ(Uploads(), 0u);
}

// Closing the question is no choice: neither copy overwrites the other.
TEST_F(ProfilesCloudTest, ClosingTheConflictQuestionKeepsBothCopies)
{
    Store().SaveProfile(QStringLiteral("Local"), 0);
    Store().SetJsonFlag(true);
    ServeCloudCopy(R"({"Cloudy": {}})");
    const QByteArray before = FileBytes();
    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::Escape);
    int outcome = -1;
    // The return value is not checked: what counts is that neither side was written. The outcome
    // is left open as well.
    SyncProfilesWithCloud(outcome, 0);
    ASSERT_EQ(answerer->Seen().size(), 1u) << "the question only, no result message";
    EXPECT_EQ(Uploads(), 0u) << "the cloud copy is not overwritten";
    // The file's address is not even requested, so the decision falls before the download starts
    // and not after it.
    EXPECT_TRUE(m_peer.RequestsTo("GET", "/store/profile.zip").empty()) << "the local presets are not overwritten";
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(m_user->settings, QStringLiteral("copy-9"));
    EXPECT_EQ(ProfileManager::Instance().GetProfileNames(), QStringList{"Local"});
}

TEST_F(ProfilesCloudTest, ModeTwoUploadsSilentlyOverACloudCopy)
{
    Store().SaveProfile(QStringLiteral("Local"), 0);
    Store().SetJsonFlag(true);
    ServeCloudCopy(R"({"Cloudy": {}})");
    // In mode 0 this answer would choose the download. Here it must never be used: the box list
    // stays empty and the local presets replace the reference copy-9 with resource-1.
    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::SecondButton);
    int outcome = -1;
    EXPECT_TRUE(SyncProfilesWithCloud(outcome, 2));
    EXPECT_EQ(outcome, 1);
    EXPECT_TRUE(answerer->Seen().empty());
    EXPECT_EQ(Uploads(), 1u);
    EXPECT_EQ(ProfileManager::Instance().GetProfileNames(), QStringList{"Local"});
    EXPECT_FALSE(FileDocument().contains("WasChanged"));
    EXPECT_EQ(m_user->settings, QStringLiteral("resource-1"));
}

TEST_F(ProfilesCloudTest, ABadCloudCopyLeavesThePresetsFileAsItWas)
{
    Store().SaveProfile(QStringLiteral("Local"), 0);
    const QByteArray before = FileBytes();
    const QByteArray zeros(20 << 20, '\0');
    // 20 MiB of zeros pack to less than 1 MiB, which the assertion below confirms. The body thus
    // looks harmless in size, and just the unpacked entry is too large, unlike the noise, which is
    // too large as a body.
    const std::shared_ptr<QByteArray> bomb = ZipBuffer::ZipSingleFile({zeros, QStringLiteral("profile.json")});
    ASSERT_TRUE(bomb);
    ASSERT_LT(bomb->size(), 1 << 20);
    QByteArray noise(20 << 20, '\0');
    // The multiplication wraps modulo 2^32 and the top byte is kept, which gives bytes that vary
    // but are the same on every run. For i = 0 the byte is 0, for i = 1 it is 0x9E.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 2654435761u) >> 24);
    const struct
    {
        const char* what;
        std::function<void()> serve;
    } cases[] = {
        {"not JSON", [&] { ServeCloudCopy("{\"Cloudy\": "); }},
        {"a JSON array", [&] { ServeCloudCopy("[1, 2]"); }},
        {"not a ZIP", [&] { ServeBody("{\"Cloudy\": {}}"); }},
        {"a 20 MiB body", [&] { ServeBody(noise); }},
        {"a 20 MiB entry", [&] { ServeBody(*bomb); }},
        {"no link",
         [&] {
             // These two cases have references of their own and set them directly, because
             // ServeBody() would script an answer with exactly one link.
             m_user->settings = QStringLiteral("none");
             m_peer.ScriptDownload("none", {CloudPeer::Json(200, R"({"data":{"attributes":{"urls":[]}}})")});
         }},
        {"two links",
         [&] {
             m_user->settings = QStringLiteral("two");
             m_peer.ScriptDownload("two", {CloudPeer::Json(200, R"({"data":{"attributes":{"urls":["a","b"]}}})")});
         }},
    };
    // The cases share one fixture and one presets file, so each also proves that the one before it
    // did no damage. The change flag is not set, and the sync picks the download, outcome 2, even
    // though it then fails.
    for (const auto& c : cases) {
        c.serve();
        SignalLog log;
        int outcome = -1;
        // The request log grows over the whole test, so the count is taken anew for each case. At
        // most one more fetch is allowed, not exactly one, because the cases without a single link
        // may end before fetching.
        const size_t fetches = m_peer.RequestsTo("GET", "/store/profile.zip").size();
        EXPECT_FALSE(SyncProfilesWithCloud(outcome, 1)) << c.what;
        EXPECT_LE(m_peer.RequestsTo("GET", "/store/profile.zip").size(), fetches + 1) << c.what << ": never retried";
        EXPECT_EQ(outcome, 2) << c.what;
        EXPECT_EQ(FileBytes(), before) << c.what;
        EXPECT_TRUE(log.lines.isEmpty()) << c.what << ": no reload after a failed download";
        EXPECT_TRUE(Leftovers().isEmpty()) << c.what << ": " << Leftovers().join(", ").toStdString();
    }
    EXPECT_EQ(ProfileManager::Instance().GetProfileNames(), QStringList{"Local"});
}

// The presets behind the proxy of the proxy settings: a save goes up
// through a SOCKS5 proxy, every request in its tunnels; a proxy that
// refuses the storage ends the chosen upload with the proxy named.
class ProxiedProfilesCloudTest : public ProfilesCloudTest
{
protected:
    void SetUp() override
    {
        // Has to come before the base SetUp(), which starts the peer and looks at the flag while
        // doing so.
        m_proxied = true;
        ProfilesCloudTest::SetUp();
        // The regional edition's language, in which the proxy is named.
        ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    }
    void TearDown() override
    {
        // The proxy settings and the language belong to the process, not to the fixture, so both
        // are put back before the base class signs the user out.
        Proxy::SetType(2);
        Proxy::ApplySettings();
        Translator::Instance()->SetLanguage(QStringLiteral("en"));
        ProfilesCloudTest::TearDown();
    }
    // Stores the settings one by one; ApplySettings() comes last so that it works on the complete
    // set. The user and password must equal those the tests give to LoopbackProxy. The tests pass
    // type 1 with a SOCKS5 proxy and type 3 with an HTTP CONNECT one.
    static void UseProxy(int type, quint16 port)
    {
        ASSERT_TRUE(Proxy::SetType(type));
        ASSERT_TRUE(Proxy::SetAddress(QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(Proxy::SetPort(port));
        ASSERT_TRUE(Proxy::SetUser(QStringLiteral("presets")));
        ASSERT_TRUE(Proxy::SetPassword(QStringLiteral("tunnel-s3cret")));
        Proxy::ApplySettings();
    }
};

TEST_F(ProxiedProfilesCloudTest, ASaveGoesUpThroughTheProxy)
{
    velmoratest::LoopbackProxy proxy(velmoratest::LoopbackProxy::Protocol::Socks5, "presets", "tunnel-s3cret");
    ASSERT_TRUE(proxy.Start());
    UseProxy(1, proxy.Port());
    ASSERT_TRUE(ProfileManager::Instance().SaveProfile(QStringLiteral("Vivid"), VexaImgProc::ProcessingVibrance));
    EXPECT_EQ(m_user->settings, QStringLiteral("resource-1"));
    const std::shared_ptr<QByteArray> entry =
        ZipBuffer::UnzipSingleFile(m_peer.MultiPart().Object(QStringLiteral("key-0")), QStringLiteral("profile.json"));
    ASSERT_TRUE(entry);
    EXPECT_TRUE(QJsonDocument::fromJson(*entry).object().contains("Vivid"));
    // Makes sure that file content was sent to the storage, so the loop below covers those
    // requests and not just the calls to the API.
    ASSERT_FALSE(m_peer.RequestsTo("PUT", "/multipart/store/").empty());
    for (const CloudPeer::Request& request : m_peer.Server().Requests())
        EXPECT_TRUE(velmoratest::CameThroughTheProxy(proxy, request)) << request.requestLine.toStdString();
}

TEST_F(ProxiedProfilesCloudTest, AProxyRefusingTheStorageIsNamedInTheUploadsMessage)
{
    velmoratest::LoopbackProxy proxy(velmoratest::LoopbackProxy::Protocol::HttpConnect, "presets", "tunnel-s3cret");
    // Refuses one host name and leaves the others open. The sync can therefore reach the API, and
    // the failure comes when the file's parts are to be sent.
    proxy.Refuse(velmoratest::ProxiedStorageHost().toStdString(), 403, "Blocked by policy");
    ASSERT_TRUE(proxy.Start());
    UseProxy(3, proxy.Port());
    Store().SaveProfile(QStringLiteral("Local"), 0);
    Store().SetJsonFlag(true);
    ServeCloudCopy(R"({"Cloudy": {}})");
    // The conflict question: upload on the cloud.
    velmoratest::ScopedAnswerer answerer(velmoratest::Answer::FirstButton);
    int outcome = -1;
    EXPECT_FALSE(SyncProfilesWithCloud(outcome, 0));
    EXPECT_EQ(outcome, 1);
    // Two boxes: the conflict question at index 0 and the failure message at index 1.
    ASSERT_EQ(answerer->Seen().size(), 2u);
    EXPECT_EQ(answerer->Seen()[1].text, TranslatorMessage::Tr(QStringLiteral("#ProfilesUploadingFailed")) +
                                            QLatin1Char('\n') +
                                            TranslatorMessage::Tr(QStringLiteral("#ProxyRefusedTheCloud"))
                                                .arg(QStringLiteral("127.0.0.1:%1").arg(proxy.Port())));
    // The comparison above builds its expected text with the same translator, so it would also
    // hold if both sides came out untranslated. The literal Russian words rule that out.
    EXPECT_TRUE(answerer->Seen()[1].text.contains(QStringLiteral("Прокси-сервер 127.0.0.1:")))
        << answerer->Seen()[1].text.toStdString();
    EXPECT_TRUE(m_peer.RequestsTo("PUT", "/multipart/store/").empty()) << "no part passed the proxy";
    EXPECT_EQ(m_user->settings, QStringLiteral("copy-9")) << "the account still refers to its copy";
}

TEST(ProfilesTemporaryPath, SitsBesideTheFileWithTheTimeInMilliseconds)
{
    // The time is taken before and after the call, so the number in the name must lie between the
    // two, both ends included. This needs no tolerance and holds on a slow machine too.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QString path = ProfileManager::MakeTempDownloadPath(QStringLiteral("/data/profile.json"));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    // The expression is anchored at both ends, so the folder, the stem and the extension must all
    // be kept and nothing but digits may stand for the time.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^/data/profile_tmp_(\\d+)\\.json$")).match(path);
    ASSERT_TRUE(match.hasMatch()) << path.toStdString();
    EXPECT_GE(match.captured(1).toLongLong(), before);
    EXPECT_LE(match.captured(1).toLongLong(), after);
}

} // namespace
} // namespace profilestest
