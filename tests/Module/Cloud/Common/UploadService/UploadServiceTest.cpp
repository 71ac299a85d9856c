/*
 * Runs whole model uploads, background uploads and exports through UploadService against a
 * loopback peer, then checks both ends: what the service returned and reported, and which requests
 * and bytes the peer got. Each test scripts the peer's replies first, makes one or more blocking
 * calls on the service, and then reads the recorded requests, the stored objects, the last error
 * and the log. gtest builds a new peer, service and m_reports for each test, but within a test
 * they accumulate. Loops therefore clear m_reports or use a new model id where they count.
 */
#include "tests/Module/Cloud/Common/UploadService/UploadServiceFixture.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

using velmoratest::CloudPeer;
using velmoratest::FilesReply;
using velmoratest::UploadServiceFixture;

// Gives the digest as lower-case hex, the form in which it is compared byte for byte with the
// digest the peer's storage keeps.
QByteArray Sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Hex again, because the upload announcement carries md5Hash as a hex string and not as raw bytes.
QByteArray Md5(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

// Makes a binary and two textures, three items to upload; a preview image is passed separately and
// adds a fourth.
ExportedMeshBuffers MakeBuffers()
{
    ExportedMeshBuffers buffers;
    buffers.binName = QStringLiteral("scan.bin.gz");
    // 251 is prime, so the bytes run through all values 0 to 250 before repeating: 0, 138, 25 and
    // so on. A piece sent twice, left out or taken from a wrong offset changes the digest, unless
    // it is off by a multiple of 251. The largest product, 69999 * 7919, still fits in a 32-bit
    // int.
    for (int i = 0; i < 70000; ++i)
        buffers.binData.append(static_cast<char>((i * 7919) % 251));
    // Differs from the 70000 bytes in binData. The first test compares the announced contentLength
    // with the stored size, so a length taken from binSize would fail there.
    buffers.binSize = 123456;
    buffers.textureNames = {QStringLiteral("scan_tex_0.jpg"), QStringLiteral("scan_tex_1.jpg")};
    // Different lengths and fill bytes, so two textures stored under each other's link would show
    // in both size and digest.
    buffers.textureData = {QByteArray(3000, 'a'), QByteArray(5000, 'b')};
    return buffers;
}

// A filled image that can be encoded. Tests that pass a null QImage() instead upload no preview.
QImage MakePreview()
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

using UploadServiceTest = UploadServiceFixture;

TEST_F(UploadServiceTest, ModelUploadStoresEveryItemAndWaitsForProcessing)
{
    const ExportedMeshBuffers buffers = MakeBuffers();
    // Links are matched to items by position, so this order is part of the check: binary, preview,
    // then the textures in buffer order.
    const QStringList objects{"bin", "preview", "tex0", "tex1"};
    QStringList links;
    for (const QString& name : objects)
        links << m_peer.OpenStorageSession(name);
    m_peer.ScriptFiles({FilesReply("m-1", links)});
    // Pending and processing both keep the polling going, and the third answer ends it. That last
    // one has a gzip body, so the service must unpack it to see "processed".
    m_peer.ScriptInfo("user-7", "m-1",
                      {CloudPeer::ModelStatus("pending"), CloudPeer::ModelStatus("processing"),
                       CloudPeer::ModelStatus("processed", QByteArray(), CloudPeer::Body::Gzip)});

    EXPECT_EQ(m_service.UploadModel(buffers, MakePreview(), CloudModelParams()), UploadService::Processed);
    EXPECT_EQ(m_service.GetModelId(), QStringLiteral("m-1"));
    EXPECT_TRUE(m_service.GetLastError().IsEmpty());
    EXPECT_EQ(CountRequests("GET", InfoPath("m-1")), 3u);

    // The announcement describes exactly what reached storage.
    const auto posts = m_peer.RequestsTo("POST", "/api/files");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].headers.value("authorization"), QByteArray("JWT tok"));
    const QJsonArray files = QJsonDocument::fromJson(posts[0].body)
                                 .object()["data"].toObject()["attributes"].toObject()["files"].toArray();
    ASSERT_EQ(files.size(), 4);
    // The preview is encoded inside the service, so its bytes are not known here. The empty entry
    // skips its digest checks and leaves only the size comparison.
    const QByteArray sources[] = {buffers.binData, QByteArray(), buffers.textureData[0], buffers.textureData[1]};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(objects[i].toStdString());
        const QJsonObject record = files[i].toObject();
        EXPECT_EQ(m_peer.Storage().StoredSize(objects[i]), static_cast<qint64>(record["contentLength"].toDouble()));
        if (!sources[i].isEmpty()) {
            EXPECT_EQ(m_peer.Storage().StoredSha256(objects[i]), Sha256(sources[i]));
            EXPECT_EQ(record["md5Hash"].toString().toUtf8(), Md5(sources[i]));
        }
    }
    EXPECT_EQ(files[1].toObject()["type"].toString(), QStringLiteral("c-preview"));
    // No storage request carries the API token.
    for (const auto& request : m_peer.RequestsTo("PUT", "/upload"))
        EXPECT_FALSE(request.headers.contains("authorization"));

    // Searches every report of the upload, since only the closing one has a position the test can
    // rely on.
    auto reported = [this](UploadService::ProgressStatus kind) {
        for (const auto& report : m_reports)
            if (report.second == kind)
                return true;
        return false;
    };
    EXPECT_TRUE(reported(UploadService::BinaryUploading));
    EXPECT_TRUE(reported(UploadService::PreviewUploading));
    EXPECT_TRUE(reported(UploadService::TextureUploading));
    EXPECT_TRUE(reported(UploadService::Uploading));
    ASSERT_FALSE(m_reports.empty());
    EXPECT_EQ(m_reports.back(), std::make_pair(1.0f, UploadService::PostProcessing));
}

TEST_F(UploadServiceTest, InitialisationRepliesDecideTheUpload)
{
    // Nothing to send: an empty "files" list, no links, and polling follows.
    m_peer.ScriptFiles({FilesReply("m-empty", {})});
    m_peer.ScriptInfo("user-7", "m-empty", {CloudPeer::ModelStatus("processed")});
    // Empty buffers and a null image give no items. The failed preview encoding is logged and does
    // not stop the upload, which goes straight to polling.
    EXPECT_EQ(m_service.UploadModel(ExportedMeshBuffers(), QImage(), CloudModelParams()), UploadService::Processed);
    EXPECT_EQ(m_service.GetStatusText(), QStringLiteral("#PostProcessingStatus"));
    EXPECT_TRUE(velmoratest::TakeLogLines().contains(
        QStringLiteral("uploadService | imageToBytes failed |  Possible problems with modle preview")));

    // One link short: nothing is transferred.
    m_peer.ScriptFiles({FilesReply("m-short", {m_peer.OpenStorageSession("x")})});
    // A binary and two textures against a single link: the counts do not match, so the upload ends
    // before any transfer.
    EXPECT_EQ(m_service.UploadModel(MakeBuffers(), QImage(), CloudModelParams()), UploadService::Failed);
    EXPECT_EQ(m_service.GetLastError().Message(), QStringLiteral("Can't retrieve uploding URIs"));
    // The reply itself was a 201. The code stays 0 because the error comes from checking its
    // contents, not from the HTTP status.
    EXPECT_EQ(m_service.GetLastError().Code(), 0);
    EXPECT_FALSE(m_peer.Storage().IsStored(QStringLiteral("x")));
    // No polling, only the look before the model's removal.
    EXPECT_EQ(CountRequests("GET", InfoPath("m-short")), 1u);
}

// A reply whose links are not https fails the initialisation as a reply
// that does not fit: no item goes to any link, no local file is written.
TEST_F(UploadServiceTest, LinksThatAreNotHttpsFailTheInitialisation)
{
    velmoratest::TempDir dir;
    const QString victim = QString::fromStdString(dir.File("photo.jpg"));
    {
        // The inner scope closes the file, so its bytes are on disk before the uploads start.
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's photo");
    }
    // Qt's network layer can write a PUT to a file URL into that local file, so the first link
    // names a real file whose contents are read back at the end. The http link has a recognisable
    // query value, which must not turn up in the log.
    const QString refused[] = {
        QUrl::fromLocalFile(victim).toString(),
        QStringLiteral("http://example.org/u?X-Signature=secret"),
        QStringLiteral("ftp://h/u"),
        QString(),
    };
    velmoratest::TakeLogLines();
    for (const QString& link : refused) {
        QStringList links;
        for (const char* name : {"bin", "preview", "tex0"})
            links << m_peer.OpenStorageSession(QString::fromLatin1(name));
        // Four links for four items, so the count is right and only the last link can cause the
        // refusal. As it comes after three good ones, the empty PUT list below shows that all
        // links are checked before the first transfer.
        links << link;
        m_peer.ScriptFiles({FilesReply("m-refused", links)});
        EXPECT_EQ(m_service.UploadModel(MakeBuffers(), MakePreview(), CloudModelParams()), UploadService::Failed)
            << link.toStdString();
        EXPECT_EQ(m_service.GetLastError().Message(), QStringLiteral("Can't retrieve uploding URIs"));

        // A background upload has one item, so here too the count fits and the link alone is
        // refused.
        m_peer.ScriptFiles({FilesReply("bg-refused", {link})});
        EXPECT_FALSE(m_service.UploadBackgroundFile(victim)) << link.toStdString();
        EXPECT_EQ(m_service.GetLastError().Message(), QStringLiteral("Can't retrieve uploding URIs"));
    }
    EXPECT_TRUE(m_peer.RequestsTo("PUT", "/upload").empty());
    EXPECT_FALSE(m_peer.Storage().IsStored(QStringLiteral("bin")));
    EXPECT_FALSE(velmoratest::TakeLogLines().join(QLatin1Char('\n')).contains(QLatin1String("secret")));
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the user's photo"));
}

TEST_F(UploadServiceTest, BackgroundUploads)
{
    velmoratest::TempDir dir;
    const QString path = QString::fromStdString(dir.File("studio.bg.jpg"));
    const QString emptyPath = QString::fromStdString(dir.File("empty.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4000, 'j'));
    file.close();
    QFile empty(emptyPath);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    // A 0-byte file never reaches the cloud.
    EXPECT_FALSE(m_service.UploadBackgroundFile(emptyPath));
    // An empty file gives the same error as one that cannot be opened.
    EXPECT_EQ(m_service.GetLastError().Message(), QStringLiteral("Can't open %1 file").arg(emptyPath));
    EXPECT_EQ(CountRequests("POST", "/api/files"), 0u);

    // Two links for one file: the id is kept, the upload fails.
    m_peer.ScriptFiles({FilesReply("bg-2", {m_peer.SimpleStorageUri("a"), m_peer.SimpleStorageUri("b")})});
    EXPECT_FALSE(m_service.UploadBackgroundFile(path));
    EXPECT_EQ(m_service.GetModelId(), QStringLiteral("bg-2"));
    EXPECT_EQ(m_service.GetLastError().Message(), QStringLiteral("Can't retrieve uploding URIs"));

    m_peer.ScriptFiles({FilesReply("bg-1", {m_peer.SimpleStorageUri("bg")})});
    m_peer.ScriptInfo("user-7", "bg-1", {CloudPeer::ModelStatus("processed")});
    EXPECT_TRUE(m_service.UploadBackgroundFile(path));
    EXPECT_EQ(m_peer.Storage().StoredSha256(QStringLiteral("bg")), Sha256(QByteArray(4000, 'j')));
    // The refused two-link attempt also sent a POST, so the last request is the one that belongs
    // to this upload.
    const QJsonObject meta = QJsonDocument::fromJson(m_peer.RequestsTo("POST", "/api/files").back().body)
                                 .object()["data"].toObject()["attributes"].toObject()["meta"].toObject();
    // Only the last suffix is removed: "studio.bg.jpg" becomes "studio.bg", not "studio".
    EXPECT_EQ(meta["name"].toString(), QStringLiteral("studio.bg"));
    for (const auto& request : m_peer.RequestsTo("PUT", "/upload"))
        EXPECT_FALSE(request.headers.contains("authorization"));
}

// One scripted polling run and how it must end. When polls exceeds the number of answers, the peer
// goes on repeating the last one. The log line is compared as a whole line, not as a part of one.
struct PollingCase
{
    const char* name;
    std::vector<CloudPeer::Response> answers;
    UploadService::FileStatus expected;
    size_t polls;
    QString lastError;
    QString logLine;
};

TEST_F(UploadServiceTest, PollingEndsByTheModelsStatus)
{
    // The ids in the log lines come from the row's position, p-0 for the first and p-2 for the
    // third, so moving or inserting a row means changing them. Only "failed" stops at once here;
    // the others use up all 30 polls and return the last status seen. Status words are
    // case-sensitive, so "Processed" counts as unknown.
    const PollingCase cases[] = {
        {"failed at once", {CloudPeer::ModelStatus("failed", "Broken mesh")}, UploadService::Failed, 1,
         QStringLiteral("Broken mesh"), QStringLiteral("Id: p-0 Status: Failed")},
        {"processing to the limit", {CloudPeer::ModelStatus("processing")}, UploadService::Processing, 30,
         QStringLiteral("Post-processing failed"), QStringLiteral("Reply data:")},
        {"pending to the limit", {CloudPeer::ModelStatus("pending")}, UploadService::Pending, 30,
         QStringLiteral("#PendingStatusString"), QStringLiteral("Id: p-2 Status: Pending")},
        {"capitalised status", {CloudPeer::ModelStatus("Processed")},
         UploadService::Unknown, 30, QStringLiteral("Post-processing failed"),
         QStringLiteral("Unknown status = Processed")},
    };
    int index = 0;
    for (const PollingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray id = "p-" + QByteArray::number(index++);
        const std::vector<CloudPeer::Response>& answers = c.answers;
        m_peer.ScriptFiles({FilesReply(id, {})});
        m_peer.ScriptInfo("user-7", id, answers);
        m_reports.clear();
        EXPECT_EQ(m_service.UploadModel(ExportedMeshBuffers(), QImage(), CloudModelParams()), c.expected);
        EXPECT_EQ(CountRequests("GET", InfoPath(id)), c.polls);
        EXPECT_EQ(m_service.GetLastError().Message(), c.lastError);
        EXPECT_TRUE(velmoratest::TakeLogLines().contains(c.logLine));
        // The last poll reports the whole fraction before the closing report.
        ASSERT_GE(m_reports.size(), 2u);
        // The report before the closing one carries polls done over the limit: 1/30 after one
        // poll, 30/30 = 1 at the limit. The floats are compared exactly, so the service's
        // arithmetic has to give the same value as 1.0f / 30.0f.
        EXPECT_EQ(m_reports[m_reports.size() - 2].first, c.polls == 30 ? 1.0f : 1.0f / 30.0f);
    }
}

TEST_F(UploadServiceTest, ExportLinksAndResults)
{
    const QByteArray urls = R"({"data":{"attributes":{"urls":["https://cdn.example/x/a.stl.zip?sig=1","https://cdn.example/x/b.obj.zip"]}}})";
    m_peer.ScriptInfo("user-7", "e-1", {CloudPeer::ModelStatus("processed")});
    m_peer.ScriptDownload("e-1", {CloudPeer::Json(200, urls)});
    // The number selects a kind of file, not a position in the list: 2 finds the .obj.zip link, 0
    // and 3 both find the .stl.zip one in spite of its query, and 1 finds nothing although the
    // list has a second entry.
    const std::pair<int, QString> picks[] = {{2, QStringLiteral("https://cdn.example/x/b.obj.zip")},
                                             {0, QStringLiteral("https://cdn.example/x/a.stl.zip?sig=1")},
                                             {3, QStringLiteral("https://cdn.example/x/a.stl.zip?sig=1")},
                                             {1, QString()}};
    for (const auto& pick : picks) {
        // Starts non-empty to show that a finished export without a matching link clears the
        // caller's string as well as returning false.
        QString link = QStringLiteral("old");
        EXPECT_EQ(m_service.GetExportResult(QStringLiteral("e-1"), pick.first, link), !pick.second.isEmpty());
        EXPECT_EQ(link, pick.second.isEmpty() ? QString() : pick.second) << pick.first;
    }

    m_peer.ScriptInfo("user-7", "e-2", {CloudPeer::ModelStatus("processed")});
    // The ending is matched case-sensitively, so an upper-case .STL.ZIP is no match.
    m_peer.ScriptDownload("e-2", {CloudPeer::Json(200, R"({"data":{"attributes":{"urls":["https://c/A.STL.ZIP"]}}})")});
    QString link;
    EXPECT_FALSE(m_service.GetExportResult(QStringLiteral("e-2"), 0, link));

    m_peer.ScriptInfo("user-7", "e-3", {CloudPeer::ModelStatus("processing")});
    link = QStringLiteral("unchanged");
    // While the model is still processing, the result is false too, but the link is left as it
    // was.
    EXPECT_FALSE(m_service.GetExportResult(QStringLiteral("e-3"), 0, link));
    EXPECT_EQ(link, QStringLiteral("unchanged"));

    m_peer.ScriptInfo("user-7", "e-4", {CloudPeer::ModelStatus("failed", "Export timed out")});
    // True means that the export has ended, not that it succeeded. A failed one also returns true,
    // so a caller has to look at the last error, and at its message, as the code is 200 here.
    EXPECT_TRUE(m_service.GetExportResult(QStringLiteral("e-4"), 0, link));
    EXPECT_EQ(m_service.GetLastError().Message(), QStringLiteral("Export timed out"));
    EXPECT_EQ(m_service.GetLastError().Code(), 200);
}

TEST_F(UploadServiceTest, ExportReportsBothEndsAndItsErrors)
{
    struct Case
    {
        const char* name;
        std::vector<CloudPeer::Response> answers;
        bool ok;
        // Compared with the error's title. Left empty, it asks only that a failed export has some
        // message.
        QString message;
        int code;
    };
    // A 503 is retried, and the success that follows leaves no error behind. A reply cut off
    // midway fails although its status was 200, so that code does not prove success.
    const Case cases[] = {
        {"refused, empty body", {CloudPeer::Json(403, QByteArray())}, false, QString(), 403},
        {"refused with an error document", {CloudPeer::ApiError(422, "Unsupported format", 422)}, false,
         QStringLiteral("Unsupported format"), 422},
        {"5xx then success", {CloudPeer::Json(503, "{}"), CloudPeer::Json(200, "{}")}, true, QString(), 0},
        {"slow server", {CloudPeer::Slow(CloudPeer::Json(200, "{}"), 5000)}, true, QString(), 0},
        {"connection dropped mid-reply", {CloudPeer::Dropped("{\"data\":")}, false, QString(), 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_peer.ScriptProcess(c.answers);
        m_reports.clear();
        EXPECT_EQ(m_service.Export(QStringLiteral("m-9"), 2), c.ok);
        const orbqApi::OrbError error = m_service.GetLastError();
        if (c.ok) {
            EXPECT_TRUE(error.IsEmpty());
        } else {
            EXPECT_FALSE(error.Message().isEmpty());
            if (!c.message.isEmpty()) {
                EXPECT_EQ(error.Title(), c.message);
            }
            EXPECT_EQ(error.Code(), c.code);
        }
        // Exactly two reports for each export, 0.1 at the start and 1.0 at the end, whether it was
        // retried, slow or failed.
        ASSERT_EQ(m_reports.size(), 2u);
        EXPECT_EQ(m_reports[0], std::make_pair(0.1f, UploadService::Exporting));
        EXPECT_EQ(m_reports[1], std::make_pair(1.0f, UploadService::Exporting));
    }
    // The last case failed, yet the text is unchanged: Export leaves failures to GetLastError.
    EXPECT_EQ(m_service.GetStatusText(), QStringLiteral("Exporting..."));
    const QJsonObject body = QJsonDocument::fromJson(m_peer.RequestsTo("POST", "/api/files/process").back().body)
                                 .object()["data"].toObject();
    EXPECT_EQ(body["id"].toString(), QStringLiteral("m-9"));
}

TEST_F(UploadServiceTest, NoUserMeansNoCredentials)
{
    // This service never gets SetUserInfo, unlike the fixture's. The request is still sent, just
    // without an authorization header.
    UploadService anonymous;
    m_peer.ScriptProcess({CloudPeer::Json(200, "{}")});
    EXPECT_TRUE(anonymous.Export(QStringLiteral("m-1"), 0));
    const auto requests = m_peer.RequestsTo("POST", "/api/files/process");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].headers.contains("authorization"));
}

TEST_F(UploadServiceTest, UnreachableProbeSiteIsOnlyLogged)
{
    // This changes the installed endpoints, not one service, so it must come before the export.
    // The next test's SetUp sets the probe site again.
    UseProbeSite(velmoratest::RefusingUrl());
    m_peer.ScriptProcess({CloudPeer::Json(200, "{}")});
    EXPECT_TRUE(m_service.Export(QStringLiteral("m-1"), 0));
    EXPECT_TRUE(velmoratest::TakeLogLines().contains(QStringLiteral("Possible Internet connection problems")));
}

} // namespace
