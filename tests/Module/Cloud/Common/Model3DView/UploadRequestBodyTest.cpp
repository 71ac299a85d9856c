/*
 * Checks the JSON that MakeUploadRequestBody writes for an upload: which keys appear, with what
 * values and in what order. Most tests take the input of PlainInput, change the few fields they
 * are about, and read the body back through Attributes or Meta; two compare the whole text byte
 * for byte. The function's second argument comes out as "resumable" and its third as
 * "multiPartSize". The tests share no state, but the last one needs the jq program on the machine.
 */
#include "Module/Cloud/Common/Model3DView/UploadRequestBody.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSysInfo>

#include <cmath>
#include <tuple>

#include <gtest/gtest.h>

using namespace cloud;
using namespace cloud::model3dview;

namespace {

// The common starting point: a named, described view with a preview size. Files, tags, access mode
// and AR data keep their defaults, so a test that needs them sets them itself.
UploadingInput PlainInput()
{
    UploadingInput input;
    ViewDescription& view = input.viewDescription;
    view.name = "vase";
    view.alias = "SKU-1";
    view.description = "blue";
    view.backgroundColorText = "#FF8000";
    view.playerSettings.startViewFrame = 3;
    // Lies within the 2 to 60 seconds the body allows, so it is written unchanged, with a "ttc" of
    // a tenth, 1.25.
    view.playerSettings.autoRotateTime = 12.5;
    view.playerSettings.rotateMode = 0;
    input.previewWidth = 640;
    input.previewHeight = 480;
    return input;
}

// The expected "creationInfo", made at run time because "osVersion" is that of the machine running
// the test. Both places are filled by one arg call, so a percent sign in the version is not taken
// for a place. The type is "static" when staticFlag is set and "motion" in the plain body.
QString Creation(const char* type)
{
    return QString::fromUtf8(R"x("creationInfo":{"application":"Velmora","applicationVersion":"1.2.0 (16)",)x"
                          R"("os":"linux","osVersion":"%1","props":{"type":"%2"}})")
        .arg(QSysInfo::productVersion(), QLatin1String(type));
}

// A missing level, or a body that does not parse, gives an empty object here, so the caller sees
// absent keys instead of a crash.
QJsonObject Attributes(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object()["data"].toObject()["attributes"].toObject();
}

QJsonObject Meta(const QByteArray& body)
{
    return Attributes(body)["meta"].toObject();
}

TEST(UploadRequestBody, PlainBodyByteForByte)
{
    UploadingInput input = PlainInput();
    // An empty pack still gets its own entry, with a contentLength of 0, after the preview as in
    // the input.
    input.fileProviders = {std::make_shared<PreviewFileProvider>(QByteArray("abc")),
                           std::make_shared<MemoryUploadFileProvider>(QByteArray(), UploadFileDescription::Pack())};
    const QByteArray body = MakeUploadRequestBody(input, true, 0);
    // Keys stand in ascending order at every level and without spaces. The part size of 0 leaves
    // out "multiPartSize", and without AR or tags "meta" has no "ar3dviewProps", "dimensions" or
    // "tags".
    const QString expected =
        QString::fromUtf8(R"({"data":{"attributes":{"access":{"setPublic":true},"directOnly":false,"files":[)"
                       R"({"contentLength":3,"contentType":"image/jpeg","md5Hash":"900150983cd24fb0d6963f7d28e17f72","type":"c-preview"},)"
                       R"({"contentLength":0,"contentType":"image/vnd.orbiquant","md5Hash":"d41d8cd98f00b204e9800998ecf8427e","type":"c-pack"}],)"
                       R"("meta":{"backgroundColor":"#FF8000","backgroundImage":"","c_ver":"4.1.0","capabilities":["web_3dview"],)")
        + Creation("motion")
        + QString::fromUtf8(R"(,"description":"blue","name":"vase","pHeight":480,"pWidth":640,)"
                         R"("playerSettings":{"autorotatetime":12.5,"rotatemode":"loop","startViewFrame":3,"ttc":1.25},)"
                         R"("type":"object"},"postAction":{"update":{"alias":"SKU-1"}},"resumable":true,"temp":false,)"
                         R"("unlisted":false,"uploadType":"simple"},"type":"upload"}})");
    EXPECT_EQ(QString::fromUtf8(body), expected);
}

TEST(UploadRequestBody, ARBodyByteForByte)
{
    UploadingInput input = PlainInput();
    input.viewDescription.arFlag = true;
    input.viewDescription.staticFlag = true;
    input.viewDescription.tags = {"a", "b"};
    input.viewDescription.playerSettings.rotateMode = 2;
    input.arSessionData.useMasksInAR = true;
    // Whole numbers are written without a fraction: the 2 here comes out as 2, not 2.0.
    input.arSessionData.dimensions = {0.5, 1.25, 2};
    input.arSessionData.scaling = 1.5;
    input.arSessionData.placeable = true;
    input.arSessionData.autoRotation = true;
    // Separate from the player's 12.5 seconds: the AR properties get a "ttc" of 1.5 from these 15,
    // "playerSettings" keeps 1.25. The rotate mode and start frame, in contrast, go into both
    // objects from the one playerSettings.
    input.arSessionData.autoRotationTime = 15;
    input.planeSize = {{0.25, 0.75}};
    const QByteArray body = MakeUploadRequestBody(input, true, 5242880);
    const QString expected =
        QString::fromUtf8(R"({"data":{"attributes":{"access":{"setPublic":true},"directOnly":false,"files":[],)"
                       R"("meta":{"ar3dviewProps":{"autorotation":true,"autorotationTime":15,"placeable":true,)"
                       R"("planeSize":[0.25,0.75],"rotatemode":"boomerang","scaling":1.5,"startViewFrame":3,"ttc":1.5,)"
                       R"("version":"2.1.0"},"backgroundColor":"#FF8000","backgroundImage":"","c_ver":"4.1.0",)"
                       R"("capabilities":["web_3dview","ar_3dview"],)")
        + Creation("static")
        + QString::fromUtf8(R"(,"description":"blue","dimensions":[0.5,1.25,2],"name":"vase","pHeight":480,"pWidth":640,)"
                         R"("playerSettings":{"autorotatetime":12.5,"rotatemode":"boomerang","startViewFrame":3,"ttc":1.25},)"
                         R"("tags":["a","b"],"type":"object"},"multiPartSize":5242880,"postAction":{"update":{"alias":"SKU-1"}},)"
                         R"("resumable":true,"temp":false,"unlisted":false,"uploadType":"simple"},"type":"upload"}})");
    EXPECT_EQ(QString::fromUtf8(body), expected);
}

// The three combinations that must give no AR; the test above covers both flags set.
TEST(UploadRequestBody, ARNeedsBothFlags)
{
    for (const auto& flags : {std::make_pair(true, false), std::make_pair(false, true), std::make_pair(false, false)}) {
        UploadingInput input = PlainInput();
        input.arSessionData.useMasksInAR = flags.first;
        input.viewDescription.arFlag = flags.second;
        const QJsonObject meta = Meta(MakeUploadRequestBody(input, true, 0));
        EXPECT_EQ(meta["capabilities"].toArray(), QJsonArray{"web_3dview"});
        EXPECT_FALSE(meta.contains("dimensions"));
        EXPECT_FALSE(meta.contains("ar3dviewProps"));
    }
}

TEST(UploadRequestBody, RotateTimesAreClamped)
{
    struct Case
    {
        double seconds;
        double written;
    };
    // The limits themselves pass unchanged and values outside move to the nearer one. NaN compares
    // false with both limits and JSON has no number for it, so it must come out as the lower one,
    // 2.
    for (const Case c : {Case{-1, 2}, Case{90, 60}, Case{15, 15}, Case{2, 2}, Case{60, 60}, Case{std::nan(""), 2}}) {
        UploadingInput input = PlainInput();
        input.viewDescription.arFlag = true;
        input.arSessionData.useMasksInAR = true;
        input.arSessionData.autoRotationTime = c.seconds;
        input.viewDescription.playerSettings.autoRotateTime = c.seconds;
        const QJsonObject meta = Meta(MakeUploadRequestBody(input, true, 0));
        const QJsonObject props = meta["ar3dviewProps"].toObject();
        const QJsonObject player = meta["playerSettings"].toObject();
        EXPECT_DOUBLE_EQ(props["autorotationTime"].toDouble(), c.written) << c.seconds;
        // Taken from the clamped time, not the given one: 90 seconds give 60 and so a "ttc" of 6,
        // not 9.
        EXPECT_DOUBLE_EQ(props["ttc"].toDouble(), c.written / 10) << c.seconds;
        EXPECT_DOUBLE_EQ(player["autorotatetime"].toDouble(), c.written) << c.seconds;
        EXPECT_DOUBLE_EQ(player["ttc"].toDouble(), c.written / 10) << c.seconds;
    }
}

// A mode without a name, here 3, drops the key from both objects instead of falling back to
// another mode's name; modes 0 and 2 are written as "loop" and "boomerang" above.
TEST(UploadRequestBody, UnknownRotateModeWritesNoKey)
{
    UploadingInput input = PlainInput();
    input.viewDescription.arFlag = true;
    input.arSessionData.useMasksInAR = true;
    input.viewDescription.playerSettings.rotateMode = 3;
    const QJsonObject meta = Meta(MakeUploadRequestBody(input, true, 0));
    EXPECT_FALSE(meta["playerSettings"].toObject().contains("rotatemode"));
    EXPECT_FALSE(meta["ar3dviewProps"].toObject().contains("rotatemode"));
    // Shows that "playerSettings" was really there, since the missing key above would also be
    // missing from an empty object.
    EXPECT_EQ(meta["playerSettings"].toObject()["startViewFrame"].toInt(), 3);
}

TEST(UploadRequestBody, AccessModes)
{
    // Each row holds the access mode, then the expected "setPublic" and "directOnly": mode 1 is
    // public and direct only, mode 2 neither.
    const std::vector<std::tuple<int, bool, bool>> table = {{0, true, false}, {1, true, true}, {2, false, false}};
    for (const auto& row : table) {
        UploadingInput input = PlainInput();
        input.viewDescription.accessMode = std::get<0>(row);
        const QJsonObject attributes = Attributes(MakeUploadRequestBody(input, false, 0));
        EXPECT_EQ(attributes["access"].toObject()["setPublic"].toBool(), std::get<1>(row)) << std::get<0>(row);
        EXPECT_EQ(attributes["directOnly"].toBool(), std::get<2>(row)) << std::get<0>(row);
        EXPECT_FALSE(attributes["resumable"].toBool());
    }
}

TEST(UploadRequestBody, EmptyTextsAndNoPreviewOmitKeys)
{
    UploadingInput input;
    // One side of 0 is enough to leave out both "pWidth" and "pHeight", although the height is
    // valid.
    input.previewWidth = 0;
    input.previewHeight = 480;
    // A null provider keeps its place in "files" as an empty object, so the entries still match
    // the providers by position.
    input.fileProviders = {nullptr};
    const QByteArray body = MakeUploadRequestBody(input, true, -5);
    const QJsonObject attributes = Attributes(body);
    const QJsonObject meta = attributes["meta"].toObject();
    for (const char* key : {"name", "description", "backgroundColor", "pWidth", "pHeight", "tags"})
        EXPECT_FALSE(meta.contains(key)) << key;
    // "backgroundImage", like the alias below, is written even when empty. A missing key would
    // read as undefined, which does not equal an empty text.
    EXPECT_EQ(meta["backgroundImage"], QJsonValue(""));
    EXPECT_FALSE(attributes.contains("multiPartSize"));
    EXPECT_EQ(attributes["files"].toArray(), QJsonArray{QJsonObject()});
    EXPECT_EQ(attributes["postAction"].toObject()["update"].toObject()["alias"], QJsonValue(""));
}

TEST(UploadRequestBody, TwoPackPartsAndUtf8Names)
{
    UploadingInput input = PlainInput();
    input.viewDescription.name = QStringLiteral("Ваза №1 — ☕").toUtf8();
    // Parts of one pack share a type and are told apart by position, length and hash; the lengths
    // 3 and 5 below show that the order is kept.
    input.fileProviders = {std::make_shared<MemoryUploadFileProvider>(QByteArray("one"), UploadFileDescription::Pack()),
                           std::make_shared<MemoryUploadFileProvider>(QByteArray("three"), UploadFileDescription::Pack())};
    const QByteArray body = MakeUploadRequestBody(input, true, 5242880);
    EXPECT_TRUE(body.contains(QStringLiteral("\"name\":\"Ваза №1 — ☕\"").toUtf8())); // not escaped
    const QJsonArray files = Attributes(body)["files"].toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].toObject()["type"], files[1].toObject()["type"]);
    EXPECT_EQ(files[0].toObject()["contentLength"].toInt(), 3);
    EXPECT_EQ(files[1].toObject()["contentLength"].toInt(), 5);
    EXPECT_NE(files[0].toObject()["md5Hash"], files[1].toObject()["md5Hash"]);

    // jq, sorting keys compactly, reproduces the body exactly.
    QProcess jq;
    // The option c writes compactly and S sorts the keys, while the filter "." passes the input
    // through. Starting fails where jq is not installed.
    jq.start(QStringLiteral("jq"), {QStringLiteral("-cS"), QStringLiteral(".")});
    ASSERT_TRUE(jq.waitForStarted(60000));
    jq.write(body);
    // Ends jq's input; without it jq would go on waiting for more and not finish.
    jq.closeWriteChannel();
    ASSERT_TRUE(jq.waitForFinished(60000));
    // Trimmed because jq ends its output with a newline, which the body does not have.
    EXPECT_EQ(jq.readAllStandardOutput().trimmed(), body);
}

} // namespace
