/*
 * Checks both ends of the multipart exchange as plain data: the first reply is read into
 * instructions for files and parts, and requests are built to start an upload, put a part and
 * complete a file. The bucket, key and upload id that the parser reads are what the completing
 * body sends back, together with the ETags by part number. Nothing goes over the network. The
 * request test changes the installed endpoints and must restore them.
 */
#include "Module/Cloud/Common/MultiPart/MultiPartExchanges.h"

#include "Module/Cloud/Common/CloudEndpoints.h"

#include <gtest/gtest.h>

namespace {

using namespace multipart::internal;

TEST(MultiPartExchanges, InitialReplyReadsFilesAndPartsInOrder)
{
    // "Bucket" wins over "bucket" when both are filled, and the lower-case name is used when the
    // capital one is missing or empty. The three files cover these cases in that order.
    const QString text = QStringLiteral(R"({"data":{"id":"up-9","attributes":{"files":[
        {"Bucket":"B1","bucket":"ignored","Key":"k/1","UploadId":"u1","MultipartUpload":[
            {"ContentLength":5242880,"PartNumber":1,"startByte":0,"endByte":5242880,"signedUrl":"https://s/1?sig=a"},
            {"ContentLength":10,"PartNumber":2,"startByte":5242880,"endByte":5242890,"signedUrl":"https://s/2"}]},
        {"bucket":"lower","Key":"k/2","UploadId":"u2","MultipartUpload":[{"PartNumber":"seven"}]},
        {"Bucket":"","bucket":"fallback"}]}}})");
    QString id;
    QVector<FileInstructions> files;
    QString error;
    ASSERT_TRUE(ParseInitialReply(text, id, files, error));
    EXPECT_EQ(id, QStringLiteral("up-9"));
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0].bucket, QStringLiteral("B1"));
    EXPECT_EQ(files[0].key, QStringLiteral("k/1"));
    EXPECT_EQ(files[0].uploadId, QStringLiteral("u1"));
    ASSERT_EQ(files[0].parts.size(), 2);
    EXPECT_EQ(files[0].parts[1].contentLength, 10);
    EXPECT_EQ(files[0].parts[1].partNumber, 2);
    // The end of a range is exclusive: 5242880 + 10 gives 5242890, and the second part starts at
    // the very byte where the first one ends.
    EXPECT_EQ(files[0].parts[1].startByte, 5242880);
    EXPECT_EQ(files[0].parts[1].endByte, 5242890);
    EXPECT_EQ(files[0].parts[0].signedUrl, QStringLiteral("https://s/1?sig=a"));
    EXPECT_EQ(files[1].bucket, QStringLiteral("lower"));
    ASSERT_EQ(files[1].parts.size(), 1);
    // A part number that is not a number reads as 0. The part is kept and the rest of the reply is
    // still parsed.
    EXPECT_EQ(files[1].parts[0].partNumber, 0);
    EXPECT_EQ(files[2].bucket, QStringLiteral("fallback"));
    EXPECT_TRUE(files[2].parts.isEmpty());
}

TEST(MultiPartExchanges, InitialReplyThatIsNoObjectFails)
{
    // A text cut short, an array and an empty text all fail, because the top level has to be an
    // object.
    for (const QString& text : {QStringLiteral("{\"data\":"), QStringLiteral("[1,2]"), QString()}) {
        QString id;
        QVector<FileInstructions> files(1);
        QString error;
        EXPECT_FALSE(ParseInitialReply(text, id, files, error)) << text.toStdString();
        EXPECT_TRUE(error.startsWith(QStringLiteral("Invalid response JSON: "))) << error.toStdString();
    }
    // An empty object is a valid reply that names nothing. The outputs start with old content to
    // show that the parser clears them, so a caller cannot go on with the files of an earlier
    // reply.
    QString id = QStringLiteral("old");
    QVector<FileInstructions> files(2);
    QString error;
    ASSERT_TRUE(ParseInitialReply(QStringLiteral("{}"), id, files, error));
    EXPECT_TRUE(id.isEmpty());
    EXPECT_TRUE(files.isEmpty());
}

TEST(MultiPartExchanges, CompleteBodyListsPartsAscendingWithSortedKeys)
{
    FileInstructions file;
    file.bucket = QStringLiteral("B");
    file.key = QStringLiteral("K");
    file.uploadId = QStringLiteral("U");
    QMap<int, QString> etags;
    // The tags go in out of order and the QMap sorts them by part number; S3 requires the parts of
    // a completion in ascending order. The quotes belong to the tag and appear escaped in the
    // JSON.
    etags.insert(3, QStringLiteral("\"c\""));
    etags.insert(1, QStringLiteral("\"a\""));
    etags.insert(2, QStringLiteral("\"b\""));
    EXPECT_EQ(BuildCompleteBody(file, etags),
              QByteArray(R"({"data":{"Bucket":"B","Key":"K","MultipartUpload":{"Parts":[)"
                         R"({"ETag":"\"a\"","PartNumber":1},{"ETag":"\"b\"","PartNumber":2},)"
                         R"({"ETag":"\"c\"","PartNumber":3}]},"UploadId":"U"}})"));
}

TEST(MultiPartExchanges, RequestsUseTheMultiPartHostAndTheirHeaders)
{
    // The endpoints are shared by the whole process, so they are put back at the end. The checks
    // in between use EXPECT, which carries on after a failure; an ASSERT would return before the
    // restoring.
    const CloudEndpoints saved = CloudEndpoints::Current();
    CloudEndpoints endpoints = saved;
    endpoints.multipartHost = QStringLiteral("https://files.test");
    CloudEndpoints::Install(endpoints);
    const auto headers = StandardHeaders(QStringLiteral("Bearer"), QStringLiteral("t"), QStringLiteral("UA"));
    EXPECT_EQ(headers.value(QStringLiteral("Authorization")), QStringLiteral("Bearer t"));
    // An empty token type falls back to JWT.
    EXPECT_EQ(StandardHeaders(QString(), QStringLiteral("t"), QString()).value(QStringLiteral("Authorization")),
              QStringLiteral("JWT t"));

    // The accented letter takes two bytes in UTF-8, so the body has to be compared as encoded
    // bytes and not by its characters.
    const HttpRequest initial = InitialRequest(QStringLiteral("{\"x\":\"é\"}"), headers);
    EXPECT_EQ(initial.method, HttpMethod::Post);
    EXPECT_EQ(initial.url, QStringLiteral("https://files.test/api/files"));
    EXPECT_EQ(initial.body, QStringLiteral("{\"x\":\"é\"}").toUtf8());
    EXPECT_TRUE(initial.jsonFlag);
    EXPECT_EQ(initial.headers, headers);

    const HttpRequest complete = CompleteRequest(FileInstructions(), {}, headers);
    EXPECT_EQ(complete.url, QStringLiteral("https://files.test/api/files/multipart-complete"));
    EXPECT_TRUE(complete.jsonFlag);

    // A signed URL carries its permission in the query, so the part gets no standard headers and
    // no JSON flag.
    const HttpRequest part = PartRequest(QStringLiteral("https://s/1?sig"), "abc");
    EXPECT_EQ(part.method, HttpMethod::Put);
    EXPECT_TRUE(part.headers.isEmpty());
    EXPECT_FALSE(part.jsonFlag);
    CloudEndpoints::Install(saved);
}

} // namespace
