/*
 * Checks the JSON documents that announce uploads and exports, comparing their exact bytes with
 * literals written out by hand. The digests inside those literals come from the md5sum and openssl
 * programs, so the code under test is not measured against its own hashing. Items are built over
 * byte arrays shared by the tests, passed to the document builders directly or through
 * UploadService, and the results are compared as text, as parsed records or as empty output with
 * an error. The log is drained before each test, because the first one also looks for lines the
 * builders wrote on the way.
 */
#include "Module/Cloud/Common/UploadService/UploadDocuments.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// What a command prints for the bytes given on its input or in a file.
QByteArray RunTool(const QString& program, const QStringList& arguments, const QByteArray& input = QByteArray())
{
    // A program that cannot be started gives an empty array, which looks the same as one that
    // printed nothing. Callers therefore compare the output with something that is not empty.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        return QByteArray();
    process.write(input);
    // Closing the input gives the program its end of file. Without it jq, which reads its document
    // from standard input, would wait for more until the time limit ran out. The trimming below
    // drops the newline that ends the tool's output, which would otherwise spoil the byte
    // comparison.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return process.readAllStandardOutput().trimmed();
}

// Digests the bytes through a file and cuts the hex text out of either tool's output format. A
// failure to write the file or run the tool ends in an empty array, so the length checks on the
// results catch it.
QByteArray DigestByTool(const QString& program, const QStringList& options, const QByteArray& bytes)
{
    velmoratest::TempDir dir;
    const QString path = QString::fromStdString(dir.File("content.bin"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QByteArray();
    // The tool opens the file by its path, so buffered bytes must be on disk before it starts.
    file.close();
    const QByteArray out = RunTool(program, options + QStringList{path});
    // "md5sum" prints "<hex>  <path>", "openssl dgst" "<name>(<path>)= <hex>".
    if (out.contains("= "))
        return out.mid(out.lastIndexOf(' ') + 1);
    return out.left(out.indexOf(' '));
}

// The item keeps the pointers it is given and copies no bytes, so the arrays behind data and sha
// must outlive it. A null sha means that no source hash was supplied, which is a case of its own
// for Bin items.
UploadContentItem Item(UploadContent::ContentType type, const QByteArray* data, int64_t decompressed = 0,
                       const QByteArray* sha = nullptr)
{
    UploadContent::ContentData content;
    content.data = data;
    content.decompressedLength = decompressed;
    content.sourceSha = sha;
    return {type, content};
}

// The space after the last escape matters: a hex escape takes in every hex digit that follows, so
// "\x8bb" would not be the byte 8b and a letter. The lengths, 15 here and 7 below, are written
// into the expected records, so changing either text means changing those too.
const QByteArray kBin = "\x1f\x8b binary chunk";
const QByteArray kJpeg = "\xff\xd8 jpeg";

// The document is built when the table is initialised, not when its row is checked, so all
// builders have run and logged before the first comparison.
struct DocumentCase
{
    const char* name;
    QByteArray document;
    QByteArray expected;
};

class UploadDocumentsTest : public ::testing::Test
{
protected:
    // Takes away lines logged earlier, so that a test finds its own lines and not those of a
    // previous one.
    void SetUp() override { velmoratest::TakeLogLines(); }
};

TEST_F(UploadDocumentsTest, DocumentsMatchByteForByteAndAreCanonicalJson)
{
    const QByteArray md5Bin = DigestByTool(QStringLiteral("md5sum"), {}, kBin);
    const QByteArray md5Jpeg = DigestByTool(QStringLiteral("md5sum"), {}, kJpeg);
    const QByteArray sha3Bin = DigestByTool(QStringLiteral("openssl"), {"dgst", "-sha3-256"}, kBin);
    // Stops here if a tool is absent or its output was cut wrongly: MD5 is 32 hex digits and
    // SHA3-256 is 64. Otherwise an empty digest would show up later as a puzzling mismatch in the
    // documents.
    ASSERT_EQ(md5Bin.size(), 32);
    ASSERT_EQ(sha3Bin.size(), 64);
    const QByteArray volumeHash = "VOLUME-HASH";

    // Keys stand in alphabetical order, as the comparison is by byte. With no source hash given,
    // the expected "source-sha256" value is the SHA3-256 digest of the item's own bytes.
    const QByteArray binRecord = R"({"contentEncoding":"gzip","contentLength":15,"contentType":"application/octet-stream","decompressedLength":900,"md5Hash":")" +
                                 md5Bin + R"(","source-sha256":")" + sha3Bin + R"(","type":"c-bin"})";
    const QByteArray previewRecord =
        R"({"contentLength":7,"contentType":"image/jpeg","md5Hash":")" + md5Jpeg + R"(","type":"c-preview"})";
    const QByteArray textureRecord =
        R"({"contentLength":7,"contentType":"image/jpeg","md5Hash":")" + md5Jpeg + R"(","type":"c-texture"})";

    const UploadContentList full{Item(UploadContent::Bin, &kBin, 900), Item(UploadContent::Preview, &kJpeg),
                                 Item(UploadContent::Texture, &kJpeg)};
    // With a source hash given, its text is expected in the record unchanged instead of a computed
    // digest.
    const UploadContentList hashed{Item(UploadContent::Bin, &kBin, 900, &volumeHash)};

    CloudModelParams plain;
    CloudModelParams rich;
    rich.modelType = 1;
    rich.name = QStringLiteral("Vase");
    rich.alias = QStringLiteral("SKU-1");
    rich.description = QStringLiteral("Blue \"glazed\"");
    // The empty tag in the middle must be dropped, leaving ["a","b"]. The quotes in the
    // description check escaping.
    rich.tags = QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    rich.access = 1;
    rich.backgroundColor = QStringLiteral("#fff");
    rich.backgroundImage = QStringLiteral("bg");
    // Both values are exact in binary, so they print as 0.5 and 1.25 with no rounding digits from
    // the float.
    rich.controlsData = {0.5f, 1.25f};
    rich.previewSize = QSize(640, 480);
    CloudModelParams privateOdd = plain;
    // No type name belongs to 5, so "type" is left out of "meta", and access 2 turns setPublic to
    // false. Two empty tags still give "tags":[], whereas the plain parameters, with no tags set,
    // give no such key. A width of 0 leaves out both pWidth and pHeight, although the height is
    // 480.
    privateOdd.modelType = 5;
    privateOdd.access = 2;
    privateOdd.tags = QStringList{QString(), QString()};
    privateOdd.previewSize = QSize(0, 480);

    // Export formats 0 and 2 become "stl" and "obj", while 3 gives an empty format and still a
    // document. A null name leaves the "name" key out of "meta".
    const DocumentCase cases[] = {
        {"empty model list", uploaddocs::MakeModelUploadDocument({}, plain),
         R"({"data":{"attributes":{"access":{"setPublic":true},"directOnly":false,"files":[],"meta":{"backgroundImage":"","c_ver":"1.0.0","type":"object"},"postAction":{"update":{"alias":""}}},"type":"upload"}})"},
        {"model with everything", uploaddocs::MakeModelUploadDocument(full, rich),
         R"({"data":{"attributes":{"access":{"setPublic":true},"directOnly":true,"files":[)" + binRecord + "," +
             previewRecord + "," + textureRecord +
             R"(],"meta":{"backgroundColor":"#fff","backgroundImage":"bg","c_ver":"1.0.0","controlsData":[0.5,1.25],"description":"Blue \"glazed\"","name":"Vase","pHeight":480,"pWidth":640,"tags":["a","b"],"type":"object"},"postAction":{"update":{"alias":"SKU-1"}}},"type":"upload"}})"},
        {"private, unmapped kind, empty tags, no preview size", uploaddocs::MakeModelUploadDocument(hashed, privateOdd),
         R"({"data":{"attributes":{"access":{"setPublic":false},"directOnly":false,"files":[{"contentEncoding":"gzip","contentLength":15,"contentType":"application/octet-stream","decompressedLength":900,"md5Hash":")" +
             md5Bin +
             R"(","source-sha256":"VOLUME-HASH","type":"c-bin"}],"meta":{"backgroundImage":"","c_ver":"1.0.0","tags":[]},"postAction":{"update":{"alias":""}}},"type":"upload"}})"},
        {"export upload", uploaddocs::MakeExportUploadDocument({Item(UploadContent::Preview, &kJpeg)}, 2, "scan"),
         R"({"data":{"attributes":{"files":[)" + previewRecord +
             R"(],"meta":{"export":{"compression":"zip","format":"obj"},"name":"scan"},"temp":true},"type":"upload"}})"},
        {"export upload, unknown format", uploaddocs::MakeExportUploadDocument({}, 3, QString()),
         R"({"data":{"attributes":{"files":[],"meta":{"export":{"compression":"zip","format":""}},"temp":true},"type":"upload"}})"},
        {"preview upload", uploaddocs::MakePreviewUploadDocument({Item(UploadContent::Preview, &kJpeg)}),
         R"({"data":{"attributes":{"access":{"setPublic":true},"files":[)" + previewRecord +
             R"(],"meta":{"name":"Preview"},"unlisted":true},"type":"upload"}})"},
        {"file upload", uploaddocs::MakeFileUploadDocument(UploadContent::Background, &kJpeg, QString()),
         R"({"data":{"attributes":{"access":{"setPublic":true},"files":[{"contentLength":7,"contentType":"image/jpeg","md5Hash":")" +
             md5Jpeg + R"(","type":"background"}],"meta":{},"resumable":false,"unlisted":true},"type":"upload"}})"},
        {"export request", uploaddocs::MakeExportRequestBody(QStringLiteral("m-1"), 0),
         R"({"data":{"attributes":{"export":{"compression":"zip","format":"stl"}},"id":"m-1","type":"file"}})"},
    };
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.document.toStdString(), c.expected.toStdString());
        // jq -cS prints compact JSON with sorted keys, so getting the same bytes back shows that
        // the document is valid and already in that form.
        EXPECT_EQ(RunTool(QStringLiteral("jq"), {"-cS", "."}, c.document).toStdString(), c.document.toStdString());
    }

    // Read after the table is built: the warning comes from the Bin item without a source hash,
    // the VOLUME-HASH line from the one with it, and the controls lines from parameters with two
    // values and with none.
    const QStringList lines = velmoratest::TakeLogLines();
    EXPECT_TRUE(lines.contains(
        QStringLiteral("addFileAttribute | Warning | source-sha hash is faked (cause volume hash is empty)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("sha: VOLUME-HASH")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Uploading | Adding controlsData | size = 2")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Uploading | controlsdata is empty ")));
}

TEST_F(UploadDocumentsTest, RecordsHoldOnlyTheirKindsKeys)
{
    const UploadContent::ContentType plainKinds[] = {UploadContent::Preview, UploadContent::Texture,
                                                      UploadContent::Archive, UploadContent::Background};
    for (UploadContent::ContentType type : plainKinds) {
        nlohmann::json files = nlohmann::json::array();
        ASSERT_TRUE(uploaddocs::addFileAttribute(Item(type, &kJpeg), files));
        // The four keys are contentLength, contentType, md5Hash and type. A fifth would mean that
        // a key meant for Bin records, such as contentEncoding, had leaked into these.
        EXPECT_EQ(files.at(0).size(), 4u) << files.dump();
    }
    nlohmann::json files = nlohmann::json::array();
    // The presets' ZIP archive, stored as it is.
    ASSERT_TRUE(uploaddocs::addFileAttribute(Item(UploadContent::Arbitrary, &kJpeg), files));
    EXPECT_EQ(files.at(0).count("contentEncoding"), 0u);
    EXPECT_EQ(files.at(0).value("contentType", ""), "application/zip");
    EXPECT_EQ(files.at(0).count("source-sha256"), 0u);
}

// One item without bytes empties the whole document, even when a good item stands before it.
TEST_F(UploadDocumentsTest, ItemsWithoutBytesFailTheDocumentAndRecordWhy)
{
    const QByteArray empty;
    UploadService service;
    EXPECT_TRUE(service.MakePreviewUploadDocument({Item(UploadContent::Preview, &kJpeg),
                                                   Item(UploadContent::Texture, &empty)})
                    .isEmpty());
    EXPECT_EQ(service.GetLastError().Message(), QStringLiteral("Uploading init: content error (buffer is empty)"));
    EXPECT_EQ(service.GetLastError().Code(), 0);
    EXPECT_TRUE(service.MakeModelUploadDocument({Item(UploadContent::Bin, nullptr)}, CloudModelParams()).isEmpty());

    // A new service is needed because the first already holds an error. Null data gives an empty
    // body and records nothing, so that check must come before the call with an existing but empty
    // array, which does record the error.
    UploadService fresh;
    EXPECT_TRUE(fresh.BuildSingleUploadBody(UploadContent::Background, nullptr, QStringLiteral("x")).isEmpty());
    EXPECT_TRUE(fresh.GetLastError().IsEmpty());
    EXPECT_TRUE(fresh.BuildSingleUploadBody(UploadContent::Arbitrary, std::make_shared<QByteArray>(), QString())
                    .isEmpty());
    EXPECT_EQ(fresh.GetLastError().Message(), QStringLiteral("Uploading init: content error (buffer is empty)"));
}

} // namespace
