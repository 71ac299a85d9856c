#include "Sources/Utils/Raven/Raven.h"
#include "Sources/Utils/Raven/RavenEvent.h"
#include "Sources/Utils/Raven/SentryDsn.h"

#include "tests/support/QtPrinters.h"
#include "tests/Sources/Utils/Raven/QtMessageRecorder.h"

#include <QDateTime>
#include <QHostInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

using velmoratest::QtMessageRecorder;

struct DsnCase
{
    const char* dsn;
    bool accepted;
    const char* storeUrl; // empty: the client stays disabled
};

TEST(RavenDsnTest, StoreUrlFollowsTheDsn)
{
    const DsnCase cases[] = {
        {"https://0123abcd:4567ef@sentry.example.com/42", true, "https://sentry.example.com/api/42/store/"},
        {"https://k:s@sentry.example.com:80/42", true, "https://sentry.example.com:80/api/42/store/"},
        {"http://k:s@sentry.example.com:80/42", true, "http://sentry.example.com/api/42/store/"},
        {"https://k:s@sentry.example.com:443/42", true, "https://sentry.example.com:443/api/42/store/"},
        {"http://k:s@127.0.0.1:9000/prefix/deeper/7", true, "http://127.0.0.1:9000/prefix/deeper/api/7/store/"},
        {"HTTPS://k:s@Sentry.Example.com/42", true, "https://sentry.example.com/api/42/store/"},
        {"", true, ""},
        {"https://k:s@[::1/42", false, ""},       // not a valid URL
        {"sentry.example.com/42", false, ""},     // no scheme, no host
        {"ftp://k:s@sentry.example.com/42", false, ""},
        {"https://k:s@sentry.example.com/", false, ""}, // no project
        {"https://k:s@sentry.example.com", false, ""},
    };
    for (const DsnCase& c : cases) {
        SCOPED_TRACE(c.dsn);
        Raven raven;
        EXPECT_EQ(raven.Initialize(QString::fromUtf8(c.dsn)), c.accepted);
        EXPECT_EQ(raven.IsInitialized(), *c.storeUrl != '\0');
        EXPECT_EQ(raven.StoreUrl().toString(), QString::fromUtf8(c.storeUrl));
    }
}

TEST(RavenDsnTest, InitializeSaysWhetherTheClientIsReady)
{
    QtMessageRecorder recorder;
    Raven raven;
    EXPECT_TRUE(raven.Initialize(QString()));
    EXPECT_EQ(recorder.Messages(), QStringList{"Raven client is disabled."});
    recorder.Clear();
    EXPECT_TRUE(raven.Initialize("https://k:s@sentry.example.com/42"));
    EXPECT_EQ(recorder.Messages(), QStringList{"Raven client is ready."});
    // A DSN that cannot be used turns a configured client off.
    EXPECT_FALSE(raven.Initialize("https://k:s@[::1/42"));
    EXPECT_FALSE(raven.IsInitialized());
}

TEST(RavenDsnTest, KeysAreDecodedIntoTheAuthHeader)
{
    const auto dsn = SentryDsn::Parse("https://pub%2Bkey:sec%40ret@sentry.example.com/p/42");
    ASSERT_TRUE(dsn.has_value());
    EXPECT_EQ(dsn->publicKey, "pub+key");
    EXPECT_EQ(dsn->secretKey, "sec@ret");
    EXPECT_EQ(dsn->pathPrefix, "/p");
    EXPECT_EQ(dsn->project, "42");
    EXPECT_EQ(dsn->AuthHeader("Raven-Qt/0.2", "2026-01-02T03:04:05Z"),
              QByteArray("Sentry sentry_version=5,sentry_client=Raven-Qt/0.2,sentry_timestamp=2026-01-02T03:04:05Z,"
                         "sentry_key=pub+key,sentry_secret=sec@ret"));
}

TEST(RavenEventTest, LevelsSeveritiesAndLocation)
{
    const std::pair<int, const char*> names[] = {
        {0, "debug"}, {1, "info"}, {2, "warning"}, {3, "error"}, {4, "fatal"}, {5, "error"}, {-1, "error"}, {7, "error"}};
    for (const auto& name : names)
        EXPECT_EQ(Raven::LevelName(name.first), name.second) << name.first;

    const int levelOfSeverity[] = {4, 3, 3, 3, 2, 1, 1, 0, 0};
    for (int severity = 0; severity < 9; ++severity)
        EXPECT_EQ(Raven::LevelFromSeverity(severity), levelOfSeverity[severity]) << severity;
    EXPECT_EQ(Raven::LevelFromSeverity(-1), 0);

    EXPECT_EQ(Raven::Location("Sources/Utils/VexaInit/VexaInitUtils.cpp", "VexaInitUtils::processStatus", 73),
              "Sources/Utils/VexaInit/VexaInitUtils.cpp in VexaInitUtils::processStatus at 73");
}

TEST(RavenEventTest, IpAddressIsTheFirstExternalIpv4)
{
    const QHostAddress loopback4(QHostAddress::LocalHost), loopback6(QHostAddress::LocalHostIPv6);
    const QHostAddress linkLocal6("fe80::1"), first4("10.0.0.5"), second4("192.168.1.2");
    EXPECT_EQ(vraven::FirstExternalIpv4({}), "0.0.0.0");
    EXPECT_EQ(vraven::FirstExternalIpv4({loopback4, loopback6}), "0.0.0.0");
    EXPECT_EQ(vraven::FirstExternalIpv4({linkLocal6, QHostAddress("2001:db8::7")}), "0.0.0.0");
    EXPECT_EQ(vraven::FirstExternalIpv4({loopback6, loopback4, linkLocal6, first4, second4}), "10.0.0.5");
}

TEST(RavenEventTest, EventCarriesEveryField)
{
    vraven::EventInput input;
    input.level = 4;
    input.culprit = "file.cpp in Run at 3";
    input.message = "Vexa Initialization Failed";
    input.extra = QJsonObject{{"ErrorMessage", "#UnknownError"}};
    input.tags = QJsonObject{{"camera", "D415"}, {"build", "per-event"}};
    input.globalTags = QJsonObject{{"build", "Velmora: 1.2.0"}};
    input.userData = QJsonObject{{"segment", "beta"}};

    const QJsonObject event = vraven::BuildEvent(input, {QHostAddress("10.1.2.3")});
    const QString id = event["event_id"].toString();
    EXPECT_EQ(id.size(), 36);
    EXPECT_FALSE(QUuid(id).isNull());
    const QString timestamp = event["timestamp"].toString();
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$").match(timestamp).hasMatch()) << timestamp.toStdString();
    EXPECT_LE(qAbs(QDateTime::fromString(timestamp, Qt::ISODate).secsTo(QDateTime::currentDateTimeUtc())), 60);
    EXPECT_EQ(event["server_name"].toString(), QHostInfo::localHostName());
    EXPECT_EQ(event["user"].toObject(), (QJsonObject{{"segment", "beta"}, {"ip_address", "10.1.2.3"}}));
    EXPECT_EQ(event["level"].toString(), "fatal");
    EXPECT_EQ(event["culprit"].toString(), input.culprit);
    EXPECT_EQ(event["message"].toString(), input.message);
    EXPECT_EQ(event["logger"].toString(), "Raven-Qt");
    EXPECT_EQ(event["platform"].toString(), "C++/Qt");
    // The global tag wins over the event's own of the same key.
    EXPECT_EQ(event["tags"].toObject(), (QJsonObject{{"camera", "D415"}, {"build", "Velmora: 1.2.0"}}));
    EXPECT_EQ(event["extra"].toObject(), input.extra);
    EXPECT_EQ(event.size(), 11);
}

TEST(RavenEventTest, EmptyTagsAndExtraAreLeftOut)
{
    vraven::EventInput input;
    input.level = 7;
    const QJsonObject event = vraven::BuildEvent(input, {});
    EXPECT_FALSE(event.contains("tags"));
    EXPECT_FALSE(event.contains("extra"));
    EXPECT_EQ(event["level"].toString(), "error");
    EXPECT_EQ(event["user"].toObject(), (QJsonObject{{"ip_address", "0.0.0.0"}}));
}

} // namespace
