/*
 * Checks how the connection check turns routing tables and the answer of the API into one set of
 * bits. RouteTables reads the IPv4 and IPv6 tables and looks for a default route in each;
 * QueryConnectivity makes the system bits from that; CheckConnection asks the API only when there
 * may be a way out, and adds failure bits. The tables are files the fixture writes, and the API is
 * a loopback server reached through CloudEndpoints. Those endpoints and the recorded log lines
 * outlive a single test, so TearDown and SetUp reset them.
 */
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/ConnectionChecks/ApiConnectionCheck.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"
#include "Sources/Utils/Connectivity/RouteTables.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QIODevice>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <mutex>
#include <thread>

namespace {

using velmoratest::LoopbackWebServer;

// The columns are separated by tabs, as in Linux's /proc/net/route; the IPv4 rows below follow the
// same order.
const char kRouteHeader[] =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
const char kRouteDefault[] = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
const char kRouteLocalNet[] = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
// Same as kRouteDefault but for the flags: 0003 has bit 1, which marks a route as up, and 0002
// lacks it.
const char kRouteDefaultDown[] = "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n";

// The IPv6 table has no header line, so its first row already counts. Here the destination is zero
// with prefix length 00.
const char kRoute6Default[] = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                              "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";
// This too has an all-zero destination and prefix 00, but its flags contain 0x200, which Linux
// uses for a reject route: it leads nowhere and must not count as a way out.
const char kRoute6LoopbackReject[] = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                     "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
// The prefix length is hexadecimal: 40 means 64 bits, so this route covers one network only.
const char kRoute6LocalNet[] = "fd000000000000000000000000000000 40 00000000000000000000000000000000 00 "
                               "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n";

TEST(RouteTables, DefaultRoutesAreFound)
{
    struct Case
    {
        QByteArray table;
        bool ipv6;
        bool expected;
    };
    const QByteArray header(kRouteHeader);
    const Case cases[] = {
        {header + kRouteLocalNet + kRouteDefault, false, true},
        {header + kRouteLocalNet, false, false},
        {header + kRouteDefaultDown, false, false},
        {header, false, false},
        {QByteArray(kRouteDefault), false, false}, // the first line is the header
        {QByteArray("garbage\n\t\t\n"), false, false},
        {QByteArray(kRoute6LocalNet) + kRoute6Default, true, true},
        {QByteArray(kRoute6LocalNet) + kRoute6LoopbackReject, true, false},
        {QByteArray(), true, false},
    };
    for (const Case& c : cases) {
        const bool found = c.ipv6 ? RouteTables::HasDefaultRouteV6(c.table) : RouteTables::HasDefaultRouteV4(c.table);
        EXPECT_EQ(found, c.expected) << c.table.toStdString();
    }
}

// A file as /proc shows it: seekable, reporting size 0, yet with text to
// read.
class SizelessFile : public QIODevice
{
public:
    explicit SizelessFile(QByteArray text) : m_text(std::move(text)) { open(QIODevice::ReadOnly); }
    // With size 0, QIODevice's own atEnd() and bytesAvailable() report nothing to read, so
    // ReadTable has to go on until a read gives nothing.
    qint64 size() const override { return 0; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = qMin(maxSize, qint64(m_text.size()) - m_at);
        memcpy(data, m_text.constData() + m_at, size_t(count));
        m_at += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_text;
    qint64 m_at = 0;
};

TEST(RouteTables, TablesWithoutAReportedSizeAreReadToTheirEnd)
{
    const QByteArray table = QByteArray(kRouteHeader) + kRouteLocalNet + kRouteDefault;
    SizelessFile sizeless(table);
    QByteArray text;
    ASSERT_TRUE(RouteTables::ReadTable(sizeless, text));
    EXPECT_EQ(text, table);
    EXPECT_TRUE(RouteTables::HasDefaultRouteV4(text));

    // A pipe: its writer is still writing when the reader starts.
    velmoratest::TempDir dir;
    const std::string fifo = dir.File("route");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a named pipe normally blocks until the other side opens it too, so writer and reader
    // need separate threads.
    std::thread writer([&] {
        QFile out(QString::fromStdString(fifo));
        if (!out.open(QIODevice::WriteOnly))
            return;
        out.write(QByteArray(kRouteHeader) + kRouteLocalNet);
        // The flush sends the first part by itself. A reader that stopped after one short read
        // could miss the default route that follows.
        out.flush();
        out.write(kRouteDefault);
    });
    QByteArray piped;
    const bool read = RouteTables::ReadTable(QString::fromStdString(fifo), piped);
    // Join before any ASSERT: a failed ASSERT returns from the test, and destroying a thread that
    // is still joinable ends the program.
    writer.join();
    ASSERT_TRUE(read);
    EXPECT_EQ(piped, table);
    EXPECT_TRUE(RouteTables::HasDefaultRouteV4(piped));

    // The kernel's own files report size 0 too.
    QByteArray status;
    ASSERT_TRUE(RouteTables::ReadTable(QStringLiteral("/proc/self/status"), status));
    EXPECT_TRUE(status.startsWith("Name:")) << status.left(80).toStdString();
}

TEST(RouteTables, AnEndlessTableIsRefused)
{
    // Far more than any routing table: the reader stops at its cap.
    class Endless : public QIODevice
    {
    public:
        Endless() { open(QIODevice::ReadOnly); }
        qint64 handedOut = 0;

    protected:
        qint64 readData(char* data, qint64 maxSize) override
        {
            memset(data, 'x', size_t(maxSize));
            handedOut += maxSize;
            return maxSize;
        }
        qint64 writeData(const char*, qint64) override { return -1; }
    } endless;
    QByteArray text;
    EXPECT_FALSE(RouteTables::ReadTable(endless, text));
    EXPECT_LT(endless.handedOut, qint64(64) * 1024 * 1024);
}

class NetworkCheckTest : public ::testing::Test
{
protected:
    static void RecordLine(const QString& text, bool)
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_lines.append(text);
    }
    static QStringList Lines()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        return s_lines;
    }

    void SetUp() override
    {
        // A function-local static runs its initialiser once per process, while SetUp runs for each
        // test. Registering each time could record a line more than once. The comma expression
        // only gives the variable a value.
        static const bool registered = (LogHub::AddLogListener(&NetworkCheckTest::RecordLine), true);
        (void)registered;
        std::lock_guard<std::mutex> lock(s_mutex);
        s_lines.clear();
    }
    void TearDown() override { CloudEndpoints::Install(CloudEndpoints::BuiltIn()); }

    // Route tables as the system would show them: with or without a way
    // out; an empty text means the table cannot be read.
    RouteTables::Files Tables(const QByteArray& ipv4, const QByteArray& ipv6)
    {
        RouteTables::Files files;
        files.ipv4 = Write("route", ipv4);
        files.ipv6 = Write("ipv6_route", ipv6);
        return files;
    }

    void PointApiAt(const QString& url)
    {
        // Starts from the built-in set and replaces all four API addresses, so the request reaches
        // the test server whether the world or regional, normal or staging one is in force.
        CloudEndpoints endpoints = CloudEndpoints::BuiltIn();
        endpoints.worldApi = endpoints.worldStagingApi = url;
        endpoints.regionalApi = endpoints.regionalStagingApi = url;
        CloudEndpoints::Install(endpoints);
    }

    velmoratest::TempDir m_dir;

private:
    QString Write(const char* name, const QByteArray& text)
    {
        const QString path = QString::fromStdString(m_dir.File(name));
        QFile file(path);
        // A test may call Tables several times in the same directory. Without the removal an empty
        // text would leave the table of the previous case readable.
        file.remove();
        if (text.isEmpty())
            return path; // missing: unreadable
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }

    static std::mutex s_mutex;
    static QStringList s_lines;
};

std::mutex NetworkCheckTest::s_mutex;
QStringList NetworkCheckTest::s_lines;

TEST_F(NetworkCheckTest, SystemAnswerGivesTheCode)
{
    struct Case
    {
        QByteArray ipv4;
        QByteArray ipv6;
        int code;
        bool access;
    };
    const QByteArray header(kRouteHeader);
    const QByteArray v4 = header + kRouteDefault;
    const QByteArray v4None = header + kRouteLocalNet;
    const QByteArray v6 = QByteArray(kRoute6Default);
    const QByteArray v6None = QByteArray(kRoute6LoopbackReject);
    // 4 stands for a way out over IPv4 and 8 for one over IPv6, so both give 4 + 8 = 12. 1 means
    // that a table was read and no way out was found; one readable table is enough for that. 0
    // means that neither could be read, which still counts as access.
    for (const Case& c : {Case{v4, v6, 12, true}, Case{v4, v6None, 4, true}, Case{v4None, v6, 8, true},
                          Case{v4, QByteArray(), 4, true}, Case{v4None, v6None, 1, false},
                          Case{v4None, QByteArray(), 1, false}, Case{QByteArray(), QByteArray(), 0, true}}) {
        // -1 is none of the expected codes, so a 0 in the result was really written by the call.
        int code = -1;
        EXPECT_EQ(NetworkCheck::QueryConnectivity(code, Tables(c.ipv4, c.ipv6)), c.access);
        EXPECT_EQ(code, c.code);
    }
}

TEST_F(NetworkCheckTest, NoInternetSendsNoRequest)
{
    LoopbackWebServer server;
    ASSERT_TRUE(server.Start());
    PointApiAt(server.Url());
    int bits = -1;
    EXPECT_FALSE(NetworkCheck::CheckConnection(bits, Tables(QByteArray(kRouteHeader) + kRouteLocalNet, kRoute6LocalNet)));
    // With code 1 the check ends early: the server sees nothing and no line is logged.
    EXPECT_EQ(bits, 1);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(NetworkCheckTest, ApiAnswerKeepsTheSystemBits)
{
    LoopbackWebServer server;
    ASSERT_TRUE(server.Start());
    PointApiAt(server.Url(QStringLiteral("/api/")));

    int bits = -1;
    EXPECT_TRUE(NetworkCheck::CheckConnection(bits, Tables(QByteArray(kRouteHeader) + kRouteDefault, QByteArray())));
    EXPECT_EQ(bits, 4);
    // A system that could not be asked counts as connected: the API decides.
    EXPECT_TRUE(NetworkCheck::CheckConnection(bits, Tables(QByteArray(), QByteArray())));
    EXPECT_EQ(bits, 0);
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[0].target, QByteArray("/api/"));
}

TEST_F(NetworkCheckTest, FailedApiAddsBitTwoAndIsLogged)
{
    LoopbackWebServer server([](const LoopbackWebServer::Request&) {
        LoopbackWebServer::Response response;
        response.status = 503;
        return response;
    });
    ASSERT_TRUE(server.Start());
    PointApiAt(server.Url());

    int bits = -1;
    EXPECT_FALSE(NetworkCheck::CheckConnection(bits, Tables(QByteArray(kRouteHeader) + kRouteDefault, QByteArray())));
    // 4 from the IPv4 route plus 2 for the failed API.
    EXPECT_EQ(bits, 6);
    EXPECT_EQ(server.Requests().size(), 1u); // an error answer is not retried
    EXPECT_EQ(Lines().filter(QStringLiteral("Connection problem: ")),
              QStringList({QStringLiteral("Connection problem: Service Unavailable http code = 503")}));
}

TEST_F(NetworkCheckTest, UnreachableApiAfterRetriesAddsBitTwo)
{
    PointApiAt(velmoratest::RefusingUrl());
    int bits = -1;
    EXPECT_FALSE(NetworkCheck::CheckConnection(bits, Tables(QByteArray(kRouteHeader) + kRouteDefault, kRoute6Default)));
    // 4 + 8 from the two routes and 2 for the failure make 14; the cause is added on top.
    EXPECT_EQ(bits, 14 + NetworkCheck::kApiNoConnection);
    // No HTTP answer came, so the code logged is 0, and the whole check leaves a single such line.
    EXPECT_EQ(Lines().filter(QStringLiteral("http code = 0")).size(), 1);
}

TEST_F(NetworkCheckTest, SilentApiIsAskedThreeTimes)
{
    LoopbackWebServer server([](const LoopbackWebServer::Request&) {
        LoopbackWebServer::Response response;
        // The request arrives but is never answered, so each try has to end by its time limit.
        response.never = true;
        return response;
    });
    ASSERT_TRUE(server.Start());
    PointApiAt(server.Url());
    int bits = -1;
    EXPECT_FALSE(NetworkCheck::CheckConnection(bits, Tables(QByteArray(kRouteHeader) + kRouteDefault, QByteArray())));
    EXPECT_EQ(bits, 6 + NetworkCheck::kApiNoAnswer);
    EXPECT_EQ(server.Requests().size(), 3u);
}

TEST(NetworkCheck, TlsFailureIsTheOnlyReasonForBitSixteen)
{
    // The text decides, whatever its case; the error number does not, since 6 also goes with the
    // handshake failure that gives 2 below.
    EXPECT_EQ(NetworkCheck::ApiFailureBit(VexaNetworkStatus(QVariant(), QStringLiteral("TLS initialization failed"), 6)),
              16);
    EXPECT_EQ(NetworkCheck::ApiFailureBit(VexaNetworkStatus(QVariant(), QStringLiteral("tls INITIALIZATION failed"), 6)),
              16);
    EXPECT_EQ(NetworkCheck::ApiFailureBit(VexaNetworkStatus(QVariant(), QStringLiteral("SSL handshake failed"), 6)), 2);
    EXPECT_EQ(NetworkCheck::ApiFailureBit(VexaNetworkStatus(503, QStringLiteral("Service Unavailable"), 403)), 2);
}

// With no answer at all the check tells what kept it: the connection
// refused or broken, the name not resolved, nothing within the limits.
TEST(NetworkCheck, AnUnansweredCheckNamesItsCause)
{
    using NetworkCheck::ApiFailureBit;
    // The last argument is a QNetworkReply::NetworkError number, and an invalid QVariant stands
    // for no HTTP status. 2 is the general failure and the second bit the cause: 32 for a
    // connection refused or closed, 64 for a name not found, 128 for no answer in time.
    EXPECT_EQ(ApiFailureBit(VexaNetworkStatus(QVariant(), QStringLiteral("Connection refused"), 1)), 2 + 32);
    EXPECT_EQ(ApiFailureBit(VexaNetworkStatus(QVariant(), QStringLiteral("Connection closed"), 2)), 2 + 32);
    EXPECT_EQ(ApiFailureBit(VexaNetworkStatus(QVariant(), QStringLiteral("Host x.invalid not found"), 3)), 2 + 64);
    EXPECT_EQ(ApiFailureBit(VexaNetworkStatus(QVariant(), QStringLiteral("Socket operation timed out"), 4)), 2 + 128);
    // The check's own limit ran out: nothing at all came.
    EXPECT_EQ(ApiFailureBit(VexaNetworkStatus()), 2 + 128);
    // An answer, or a proxy's failure, is no connection failure.
    EXPECT_EQ(ApiFailureBit(VexaNetworkStatus(404, QStringLiteral("Not Found"), 203)), 2);
    EXPECT_EQ(ApiFailureBit(VexaNetworkStatus(QVariant(), QStringLiteral("Proxy refused"), 101)), 2);
}

} // namespace
