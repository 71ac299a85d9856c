/*
 * Sends tracking events to a web server on the loopback interface and checks what arrives and what
 * the user is told. The first tests drive the shooter directly: method code, address, JSON
 * template and SKU go in, and the server's recorded request is compared with the expected verb,
 * target and body. The later ones go through the inspector, which takes the same values from the
 * stored settings, so StoreSettings has to run before the event is sent. Replies come in through
 * the Qt event loop, so results are read only after WaitUntil has seen them.
 */
#include "screens/batch/productiontracking/ProductionInspector.h"
#include "screens/batch/productiontracking/TrackingEventShooter.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "tests/screens/batch/productiontracking/TrackingTestSupport.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

using trackingtest::LogHas;
using trackingtest::LogLines;
using trackingtest::StoreSettings;
using velmoratest::LoopbackWebServer;
using velmoratest::WaitUntil;

namespace {

class EventShooter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A proxy set up on the machine could otherwise take the requests meant for the loopback
        // server.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_server.Start());
        // LogHas searches for a line anywhere in the log, so lines left by an earlier test could
        // satisfy it.
        trackingtest::ClearLog();
    }
    // Back to what a fresh install holds, for the suites that share this
    // process after it.
    void TearDown() override { StoreSettings(false, 1, QString(), QString(), 1, QString(), QString()); }

    // The request the server got for the one event sent, once the reply
    // has come back.
    const LoopbackWebServer::Request* SendAndWait(TrackingEventShooter& shooter, int method, const QString& url,
                                                  const QString& json, const QString& sku)
    {
        // The server keeps requests across calls within one test, so the check is on growth: with
        // 2 requests before the send there must be exactly 3 after it.
        const size_t before = m_server.Requests().size();
        shooter.SendEvent(method, url, json, sku);
        // The pending count is awaited first because the request count means little until the
        // reply is in. The result is null when the wait fails or when anything but one new request
        // arrived, so a doubled send is caught too.
        if (!WaitUntil([&] { return shooter.PendingCount() == 0; }) || m_server.Requests().size() != before + 1)
            return nullptr;
        return &m_server.Requests().back();
    }

    LoopbackWebServer m_server;
};

TEST_F(EventShooter, RequestsReachTheProductionSystemAsConfigured)
{
    // This is Qt's indented JSON form, with four spaces and a closing line feed. The templates in
    // the table are compact, so matching these bytes shows that the body was parsed and written
    // anew.
    const QByteArray indentedId = "{\n    \"id\": \"A-1\"\n}\n";
    struct Case
    {
        const char* name;
        int method;
        QString path;
        QString json;
        QString sku;
        QByteArray verb;
        QByteArray target;
        QByteArray body; // exact bytes, or empty with checkJson
        // When this is filled, the body is compared as a parsed object and the bytes in body are
        // ignored.
        QJsonObject parsed;
    };
    // The method codes are 0 GET, 1 POST, 2 PUT and 3 PATCH. A raw tab is not allowed inside a
    // JSON string, so the tab row passes only if the SKU reaches the body escaped. The template
    // id={sku}&x is no JSON at all and goes out as plain text with the SKU put in: id=A-1&x.
    const Case cases[] = {
        {"get", 0, "/start", R"({"id":"{sku}"})", "A-1", "GET", "/start", QByteArray(), {}},
        {"post", 1, "/start", R"({"id":"{sku}"})", "A-1", "POST", "/start", indentedId, {}},
        {"put, two places", 2, "/save", R"({"id":"{sku}","note":"made {sku}"})", "A-1", "PUT", "/save",
         QByteArray(), QJsonObject{{"id", "A-1"}, {"note", "made A-1"}}},
        {"patch, sku in the url kept", 3, "/items/{sku}", R"({"id":"{sku}"})", "A-1", "PATCH", "/items/{sku}",
         indentedId, {}},
        {"invalid template sent substituted", 1, "/start", "id={sku}&x", "A-1", "POST", "/start", "id=A-1&x", {}},
        {"a tab in the sku stays JSON", 1, "/start", R"({"id":"{sku}"})", "A\t1", "POST", "/start", QByteArray(),
         QJsonObject{{"id", "A\t1"}}},
        {"empty template, empty body", 1, "/start", QString(), "A-1", "POST", "/start", QByteArray(), {}},
    };
    TrackingEventShooter shooter;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, since several rows share the SKU A-1 and the success line of one
        // would pass for that of the next.
        trackingtest::ClearLog();
        const auto* request = SendAndWait(shooter, row.method, m_server.Url(row.path), row.json, row.sku);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->method, row.verb);
        // Braces travel percent-encoded; "{sku}" itself is not filled in.
        EXPECT_EQ(QUrl::fromPercentEncoding(request->target), QString::fromLatin1(row.target));
        // A GET row carries a template as well, yet neither a body nor a content type may go out
        // with it.
        if (row.method == 0) {
            EXPECT_TRUE(request->body.isEmpty());
            EXPECT_FALSE(request->headers.contains("content-type"));
        } else {
            EXPECT_EQ(request->headers.value("content-type"), QByteArray("application/json"));
        }
        if (!row.parsed.isEmpty()) {
            EXPECT_EQ(QJsonDocument::fromJson(request->body).object(), row.parsed) << request->body.toStdString();
        } else if (row.method != 0) {
            // For the empty template the expected body is empty as well, so nothing such as an
            // empty JSON object may be sent in its place.
            EXPECT_EQ(request->body, row.body);
        }
        EXPECT_TRUE(LogHas(QStringLiteral("Event shooting succeeded: ") + row.sku));
        // The two sides are equal when the parsing error is logged for the invalid template and
        // for no other row. An empty template therefore does not count as a parsing error.
        EXPECT_EQ(LogLines().filter(QStringLiteral("Json parsing error: ")).isEmpty(),
                  QString(row.name) != QStringLiteral("invalid template sent substituted"));
    }
}

TEST_F(EventShooter, MethodCodesOutsideTheTableSendNothing)
{
    TrackingEventShooter shooter;
    QSignalSpy failed(&shooter, &TrackingEventShooter::SignalSendingFailed);
    // The table runs from 0 to 3, so these are the values just below and just above it and one far
    // outside.
    for (int method : {-1, 4, 99})
        shooter.SendEvent(method, m_server.Url(QStringLiteral("/start")), QString(), QStringLiteral("A"));
    EXPECT_EQ(shooter.PendingCount(), 0);
    // Gives a queued request or failure signal the chance to arrive before the zero counts are
    // checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_server.Requests().empty());
    EXPECT_EQ(failed.count(), 0);
}

// Through the service: a refused request is shown with the reply's error,
// a silent peer keeps it pending without a word, a success says nothing.
TEST_F(EventShooter, OutcomesOfTheServiceRequests)
{
    LoopbackWebServer::Response missing;
    missing.status = 404;
    m_server.Script("POST", "/missing", missing);
    LoopbackWebServer::Response silent;
    // The request is accepted and recorded but never answered, which keeps it pending on the
    // client's side.
    silent.never = true;
    m_server.Script("POST", "/silent", silent);

    ProductionInspector inspector;
    QSignalSpy succeeded(&inspector, &ProductionInspector::SignalEventSucceeded);
    QSignalSpy failed(&inspector, &ProductionInspector::SignalEventFailed);
    const QString body = QStringLiteral(R"({"sku":"{sku}"})");
    auto boxes = screentest::ScriptedBoxes::Install();

    // The start event goes to the address answered with 404 and the finish event to /ok, so each
    // of the two calls below shows which half of the settings it uses.
    StoreSettings(true, 1, m_server.Url(QStringLiteral("/missing")), body, 1, m_server.Url(QStringLiteral("/ok")), body);
    inspector.OnSendStartEvent(QStringLiteral("M-404"));
    ASSERT_TRUE(WaitUntil([&] { return !boxes->Texts().empty(); }));
    const QString text = boxes->Texts().front();
    EXPECT_TRUE(text.startsWith(TranslatorMessage::Tr(QStringLiteral("Can't send event")) + QLatin1Char('\n')))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Not Found"))) << text.toStdString();
    EXPECT_TRUE(LogHas(QStringLiteral("Event shooting failed: M-404")));
    EXPECT_TRUE(LogHas(QStringLiteral("Start event: M-404")));
    // The box and the signal are awaited separately, so the test does not depend on which of them
    // comes first.
    ASSERT_TRUE(WaitUntil([&] { return failed.count() == 1; }));
    EXPECT_EQ(inspector.Shooter().PendingCount(), 0);

    inspector.OnSendFinishEvent(QStringLiteral("S-OK"));
    ASSERT_TRUE(WaitUntil([&] { return succeeded.count() == 1; }));
    EXPECT_TRUE(LogHas(QStringLiteral("Save event: S-OK")));
    EXPECT_TRUE(LogHas(QStringLiteral("Event shooting succeeded: S-OK")));
    EXPECT_EQ(m_server.Requests().back().target, QByteArray("/ok"));

    // The same inspector goes on after the settings change, so this passes only if the address is
    // read for each event and not once at construction.
    StoreSettings(true, 1, m_server.Url(QStringLiteral("/silent")), body, 1, QString(), body);
    inspector.OnSendStartEvent(QStringLiteral("QUIET"));
    // Waits for the request at the server, because no reply will ever bring the pending count
    // down.
    ASSERT_TRUE(WaitUntil([&] { return m_server.Requests().back().target == QByteArray("/silent"); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(inspector.Shooter().PendingCount(), 1);
    // These are the totals from the two earlier events, one box, one success and one failure, so
    // the unanswered request has added nothing.
    EXPECT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(succeeded.count(), 1);
    EXPECT_EQ(failed.count(), 1);
}

// The configured address may carry a password or a token: a failure shows
// and logs it without them.
TEST_F(EventShooter, AFailureShowsTheAddressWithoutItsSecrets)
{
    LoopbackWebServer::Response missing;
    missing.status = 404;
    m_server.Script("POST", "/missing", missing);
    ProductionInspector inspector;
    QSignalSpy failed(&inspector, &ProductionInspector::SignalEventFailed);
    auto boxes = screentest::ScriptedBoxes::Install();
    QUrl address(m_server.Url(QStringLiteral("/missing")));
    address.setUserName(QStringLiteral("line7"));
    address.setPassword(QStringLiteral("pw-SECRET1"));
    address.setQuery(QStringLiteral("token=SECRET2"));
    // Without formatting options toString keeps the user name, password and query, so the stored
    // address holds all that must not be shown later.
    StoreSettings(true, 1, address.toString(), QStringLiteral(R"({"sku":"{sku}"})"), 1, QString(), QString());
    inspector.OnSendStartEvent(QStringLiteral("M-404"));
    ASSERT_TRUE(WaitUntil([&] { return failed.count() == 1 && !boxes->Texts().empty(); }));
    const QString text = boxes->Texts().front();
    // Shows that the request reached the scripted 404, so the failure text checked below is the
    // one for this address.
    EXPECT_TRUE(text.contains(QStringLiteral("Not Found"))) << text.toStdString();
    // The box text and the whole log go through the same check, so a log line written at any stage
    // of the event is covered.
    for (const QString& shown : QStringList{text} + LogLines())
        for (const char* secret : {"SECRET1", "SECRET2", "line7"})
            EXPECT_FALSE(shown.contains(QLatin1String(secret))) << shown.toStdString();
}

// An empty URL is handed on and fails as a network error, in the box.
TEST_F(EventShooter, AnEmptyUrlTakesTheFailurePath)
{
    ProductionInspector inspector;
    QSignalSpy failed(&inspector, &ProductionInspector::SignalEventFailed);
    auto boxes = screentest::ScriptedBoxes::Install();
    // Tracking is on and the method is POST, so the empty address is the only thing that can stop
    // the event.
    StoreSettings(true, 1, QString(), QString(), 1, QString(), QString());
    inspector.OnSendStartEvent(QStringLiteral("E"));
    ASSERT_TRUE(WaitUntil([&] { return failed.count() == 1 && !boxes->Texts().empty(); }));
    EXPECT_EQ(inspector.Shooter().PendingCount(), 0);
    EXPECT_TRUE(LogHas(QStringLiteral("Event shooting failed: E")));
}

} // namespace
