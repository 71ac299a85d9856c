// A generated 3D View session with AR masks uploaded end to end on both
// paths: the pipeline's own stages, the loopback cloud's storage or
// multi-part file store, the status checking, and the stored files read
// back against the request body.
#include "Module/Cloud/Common/ModelStatus/CheckingClock.h"
#include "tests/Module/Cloud/Common/Model3DView/UploadFixture.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/ModelUploadPeer.h"
#include "tests/support/PeakResidentSet.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QNetworkProxy>
#include <QProcess>
#include <QProcessEnvironment>

#include <iostream>
#include <string>

using namespace uploadtest;
using velmoratest::CloudPeer;
using velmoratest::ModelUploadPeer;
using velmoratest::StoragePeer;

namespace {

// One per process: the child that EndToEndMemory starts runs this same binary and builds its own.
const velmoratest::SandboxHome sandbox;

constexpr int kFrames = 40;
constexpr int kWidth = 2400;
constexpr int kHeight = 1600;

// Lower-case hex text, the form in which the request body's md5Hash is compared.
QByteArray Md5Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

// The same test body runs once for each upload path. The paths differ in where the stored bytes
// can be read back, which StoredFile hides, and in the closing checks on the storage or the
// multi-part store.
class EndToEnd : public ::testing::TestWithParam<UploadPath>
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        CheckingClock::Install(std::make_shared<SteadyCheckingClock>(1000.0));
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        // Two answers make the checking stage go round once more after "pending"; the test counts
        // exactly two status requests.
        m_peer.Server().Script("GET", CloudPeer::InfoPath("user-7", "model-9"),
                               std::vector<CloudPeer::Response>{CloudPeer::ModelStatus("pending"),
                                                                CloudPeer::ModelStatus("processed")});
    }
    void TearDown() override { CheckingClock::Install(std::make_shared<SteadyCheckingClock>()); }

    // The stored bytes of file i of the latest upload.
    QByteArray StoredFile(int i, const RecordingProgress& progress) const
    {
        // The multi-part store keeps the objects themselves, under keys that follow the order of
        // the files in the request.
        if (GetParam() == UploadPath::multiPart)
            return m_peer.MultiPart().Object(QStringLiteral("key-%1").arg(i));
        // The storage keeps hashes only: the provider's bytes stand in once
        // they match the stored size and SHA-256.
        const QString object = m_peer.LatestObjects().value(i);
        const auto found = progress.files.find(uint64_t(i));
        // An empty array stands for a file that was not stored; the caller's size and MD5
        // comparisons with the request body then fail.
        if (found == progress.files.end() || !m_peer.Storage().IsStored(object))
            return QByteArray();
        const QByteArray bytes = found->second->GetData();
        // Without this comparison the provider's bytes would prove nothing about what arrived:
        // they are what was meant to be sent, and the stored size and hash tie them to what was
        // received.
        EXPECT_EQ(m_peer.Storage().StoredSize(object), bytes.size()) << i;
        EXPECT_EQ(m_peer.Storage().StoredSha256(object),
                  QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())
            << i;
        return bytes;
    }

    // Mutable lets the const StoredFile use the peer as a non-const object.
    mutable ModelUploadPeer m_peer;
    velmoratest::TempDir m_dir;
};

TEST_P(EndToEnd, ASessionWithARMasksIsUploadedAndProcessed)
{
    SessionRig rig;
    rig.AddFrames(kFrames, kWidth, kHeight, 24);
    // The kept box spans x 600 to 1800 and y 300 to 1100, wholly inside the 2400 x 1600 frames, so
    // no clipping affects the plane size checked below.
    rig.AddARMasks(cv::Rect(600, 300, 1200, 800), {0.4, 0.3});
    Outcome outcome;
    GeneratorInput input = rig.Input(outcome);
    input.previewSize = 600;

    {
        // Leaving the scope joins the pipeline thread; the outcome and the recorded progress are
        // read only after that.
        Generator generator(GetParam());
        generator.Start(input);
    }
    const GeneratorResult result = outcome.Only();
    // All stage codes are printed, since the overall code alone does not tell which detail made a
    // stage fail.
    ASSERT_EQ(result.code, int(GeneratorCode::ok))
        << result.pollingCode << result.preparingCode << result.packingCode << result.uploadingCode
        << result.checkingCode << " " << result.error.Text().toStdString();
    EXPECT_EQ(result.modelId, QByteArray("model-9"));
    ASSERT_TRUE(result.user);
    EXPECT_EQ(result.user->id, QStringLiteral("user-7"));
    EXPECT_EQ(result.modelLink, result.user->MakeModelLink(QByteArray("model-9")).toUtf8());
    EXPECT_TRUE(result.modelLink.endsWith("ann-scans/model-9"));
    // Pending, then processed.
    EXPECT_EQ(m_peer.RequestsTo("GET", CloudPeer::InfoPath("user-7", "model-9")).size(), 2u);

    const auto bodies = m_peer.UploadBodies();
    ASSERT_EQ(bodies.size(), 1u);
    const QJsonObject attributes = bodies[0].object().value("data").toObject().value("attributes").toObject();
    const QJsonArray files = attributes.value("files").toArray();
    ASSERT_GE(files.size(), 4); // preview, colour packs, AR colour, AR masks
    QStringList types;
    for (int i = 0; i < files.size(); ++i) {
        const QJsonObject file = files[i].toObject();
        types << file.value("type").toString();
        const QByteArray stored = StoredFile(i, *rig.progress);
        // The length and MD5 announced in the request are held against the bytes that arrived, so
        // a file changed between hashing and sending, or sent under another index, shows up here.
        EXPECT_EQ(stored.size(), file.value("contentLength").toInt()) << i;
        EXPECT_EQ(Md5Hex(stored), file.value("md5Hash").toString().toLatin1()) << i;
    }
    // The position matters beyond this check: file 0 is decoded as the preview further down.
    EXPECT_EQ(types.front(), QStringLiteral("c-preview"));
    EXPECT_TRUE(types.contains(QStringLiteral("c-pack")));
    EXPECT_TRUE(types.contains(QStringLiteral("c-ar-color")));
    EXPECT_TRUE(types.contains(QStringLiteral("c-ar-masks")));

    // The AR plane: the masks' 1200 x 800 box, 0.3 m across its height.
    const QJsonObject meta = attributes.value("meta").toObject();
    EXPECT_TRUE(meta.value("capabilities").toArray().contains(QStringLiteral("ar_3dview")));
    const QJsonArray plane = meta.value("ar3dviewProps").toObject().value("planeSize").toArray();
    ASSERT_EQ(plane.size(), 2);
    // The scale comes from the height, 0.3 m over 800 pixels, so the width is 1200 x 0.3 / 800 =
    // 0.45 m and not the 0.4 m given with the masks.
    EXPECT_DOUBLE_EQ(plane[0].toDouble(), 0.45);
    EXPECT_DOUBLE_EQ(plane[1].toDouble(), 0.3);

    // The preview decodes with an outside decoder at the announced size.
    const QString path = QString::fromStdString(m_dir.File("preview.jpg"));
    QFile preview(path);
    ASSERT_TRUE(preview.open(QIODevice::WriteOnly));
    preview.write(StoredFile(0, *rig.progress));
    // Closed before djpeg starts, so that the buffered bytes are on disk when the other process
    // reads them.
    preview.close();
    QProcess djpeg;
    djpeg.start(QStringLiteral("djpeg"), {QStringLiteral("-pnm"), path});
    // Also false when djpeg cannot be started, so the test needs the tool installed.
    ASSERT_TRUE(djpeg.waitForFinished(60000));
    EXPECT_EQ(djpeg.exitCode(), 0);
    // A binary colour PNM begins with P6, the width and the height. A 600 x 400 preview gives
    // "P6", then "600 400"; a greyscale JPEG would give P5 and fail.
    const QByteArray header = "P6\n" + QByteArray::number(meta.value("pWidth").toInt()) + " " +
                              QByteArray::number(meta.value("pHeight").toInt()) + "\n";
    EXPECT_TRUE(djpeg.readAllStandardOutput().startsWith(header)) << header.toStdString();

    // Only the API requests carry the token; storage and parts go by their
    // signed addresses.
    for (const auto& request : m_peer.Server().Requests()) {
        // The raw request is searched, so the token is found in a header, the target or the body
        // alike.
        if (StoragePeer::Serves(request) || request.target.startsWith("/multipart/store/")) {
            EXPECT_FALSE(request.raw.contains(kToken)) << request.requestLine.toStdString();
        }
    }
    if (GetParam() == UploadPath::storageLinks) {
        EXPECT_EQ(rig.progress->files.size(), size_t(files.size()));
        // An entry here is not yet a failure: one without a message or with a success code is
        // accepted.
        for (const auto& entry : rig.progress->fileErrors)
            EXPECT_TRUE(entry.second.Message().isEmpty() || entry.second.IsSuccessCode()) << entry.first;
    } else {
        EXPECT_EQ(m_peer.MultiPart().Complaints(), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, EndToEnd, ::testing::Values(UploadPath::multiPart, UploadPath::storageLinks),
                         [](const ::testing::TestParamInfo<UploadPath>& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // hence no punctuation.
                             return info.param == UploadPath::multiPart ? "MultiPart" : "StorageLinks";
                         });

// The multi-part file store in a process of its own, so that the resident
// set of this one holds the upload alone (the peer keeps every byte it
// receives, several times over). It tells its origin, serves, and on
// "report" tells the bytes it stored.
TEST(UploadPeerProcess, DISABLED_Serve)
{
    // The name keeps this out of normal runs, and the variable guards against runs that include
    // disabled tests, where the read from standard input below could block.
    if (qgetenv("VELMORA_UPLOAD_PEER_PROCESS") != "1")
        GTEST_SKIP() << "run by EndToEndMemory";
    ModelUploadPeer peer;
    ASSERT_TRUE(peer.Start());
    peer.Server().Script("GET", CloudPeer::InfoPath("user-7", "model-9"), CloudPeer::ModelStatus("processed"));
    // std::endl flushes; the parent waits for this line on a pipe and would not see it while it
    // sat in the buffer.
    std::cout << "origin " << peer.Server().Origin().toString().toStdString() << std::endl;
    std::string line;
    // Blocks the main thread while the peer goes on serving. Any line, or the closing of the pipe,
    // ends the wait; the text is not looked at.
    std::getline(std::cin, line);
    qint64 stored = 0;
    int objects = 0;
    // Counts from key-0 to the first missing or empty object, so the keys must have no gaps.
    for (; !peer.MultiPart().Object(QStringLiteral("key-%1").arg(objects)).isEmpty(); ++objects)
        stored += peer.MultiPart().Object(QStringLiteral("key-%1").arg(objects)).size();
    // The parent splits this line on spaces and expects exactly three numbers after the word:
    // bytes, objects, complaints.
    std::cout << "stored " << stored << " " << objects << " " << peer.MultiPart().Complaints().size() << std::endl;
}

// Reads the peer process's output up to the line that starts with the word.
QByteArray ReadLineStarting(QProcess& process, const QByteArray& word)
{
    // gtest writes its own lines to the same output, so lines that start otherwise are dropped.
    // With the word "stored", the line "stored 5000 4 0" returns "5000 4 0". An empty result means
    // that no new output came within 60 seconds of a wait, or that the process ended.
    for (;;) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith(word + ' '))
                return line.mid(word.size() + 1);
        }
        if (!process.waitForReadyRead(60000))
            return QByteArray();
    }
}

// This process uploads and measures itself; the child stores and reports the total. The child's
// origin must be known before the endpoints are set, and the report is asked for only after the
// generator has finished.
TEST(EndToEndMemory, TheMultiPartUploadHoldsLessThanThePacks)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    CheckingClock::Install(std::make_shared<SteadyCheckingClock>(1000.0));
    QProcess peer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELMORA_UPLOAD_PEER_PROCESS"), QStringLiteral("1"));
    peer.setProcessEnvironment(environment);
    // Standard output stays piped for the two protocol lines, while the child's error messages
    // appear in this test's own output.
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=UploadPeerProcess.DISABLED_Serve"),
                QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(peer.waitForStarted());
    const QString origin = QString::fromUtf8(ReadLineStarting(peer, "origin"));
    ASSERT_FALSE(origin.isEmpty());
    velmoratest::TrustTestCertificate();
    // The endpoints are process-wide; this copy is put back as soon as the upload ends, before the
    // assertions that could leave the test early.
    const CloudEndpoints previous = CloudEndpoints::Current();
    CloudEndpoints endpoints = previous;
    // One origin plays every API host, and the multi-part service is a path below it.
    endpoints.worldApi = endpoints.worldStagingApi = endpoints.regionalApi = endpoints.regionalStagingApi =
        origin + QStringLiteral("/");
    endpoints.multipartHost = origin + QStringLiteral("/multipart/");
    CloudEndpoints::Install(endpoints);

    SessionRig rig;
    rig.AddFrames(kFrames, kWidth, kHeight, 255); // packs of about photo size
    rig.AddARMasks(cv::Rect(600, 300, 1200, 800), {0.4, 0.3});
    Outcome outcome;
    // The resident set while the files go up, over the set when they start.
    double baselineMiB = 0.0;
    double peakMiB = 0.0;
    // Called on the pipeline thread. The two numbers are plain variables because the test reads
    // them only after the generator's destructor has joined that thread.
    rig.progress->onStage = [&](int stage) {
        if (stage == StageUploading) {
            // Reading the peak straight after the reset gives the current resident set, with the
            // session and its photos already in it.
            peakrss::Reset();
            baselineMiB = peakrss::PeakMiB();
        } else if (stage == StageChecking) {
            peakMiB = peakrss::PeakMiB();
        }
    };
    {
        Generator generator(UploadPath::multiPart);
        generator.Start(rig.Input(outcome));
    }
    CloudEndpoints::Install(previous);
    CheckingClock::Install(std::make_shared<SteadyCheckingClock>());
    peer.write("report\n");
    const QList<QByteArray> report = ReadLineStarting(peer, "stored").split(' ');
    peer.closeWriteChannel();
    EXPECT_TRUE(peer.waitForFinished(60000));

    EXPECT_EQ(outcome.Only().code, int(GeneratorCode::ok));
    // Guards the indexing below: a child that never answered gives a list of one empty entry.
    ASSERT_EQ(report.size(), 3);
    const double storedMiB = report[0].toDouble() / (1024.0 * 1024.0);
    EXPECT_GE(report[1].toInt(), 4);
    EXPECT_EQ(report[2].toInt(), 0); // no complaints of the store
    ::testing::Test::RecordProperty("uploadPeakMiB", std::to_string(peakMiB - baselineMiB));
    ::testing::Test::RecordProperty("packMiB", std::to_string(storedMiB));
    // Still zero if the checking stage was never reached; the comparison below would then hold
    // without a measurement.
    EXPECT_GT(peakMiB, 0.0);
    // Holding every packed file in memory at once would add at least their total. With 100 MiB
    // stored and a baseline of 400 MiB, the peak has to stay under 500 MiB.
    EXPECT_LT(peakMiB - baselineMiB, storedMiB)
        << "peak " << peakMiB << " baseline " << baselineMiB << " stored " << storedMiB;
}

} // namespace
