#pragma once

#include "Module/Print/Requests/MatNetworkRequest.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/ZipBuffer/ZipBuffer.h"
#include "tests/support/PrintServicePeer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace printtest {

// What reached the log hub, from any thread. The hub cannot drop a
// listener, so one pair is registered for the whole run.
class HubCapture
{
public:
    struct Line
    {
        QString text;
        bool error = false;
    };
    struct Report
    {
        float fraction = 0.0f;
        std::string text;
    };

    static void Install()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            LogHub::AddLogListener(&OnLog);
            LogHub::AddProgressListener(&OnProgress);
        });
        Clear();
    }
    static void Clear()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().clear();
        Reports().clear();
    }
    static std::vector<Line> TakeLines()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        return std::exchange(Lines(), {});
    }
    static std::vector<Report> TakeReports()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        return std::exchange(Reports(), {});
    }
    static QStringList Texts(const std::vector<Line>& lines)
    {
        QStringList texts;
        for (const Line& line : lines)
            texts << line.text;
        return texts;
    }

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<Line>& Lines()
    {
        static std::vector<Line> lines;
        return lines;
    }
    static std::vector<Report>& Reports()
    {
        static std::vector<Report> reports;
        return reports;
    }
    static void OnLog(const QString& text, bool error)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().push_back(Line{text, error});
    }
    static void OnProgress(float fraction, const char* text)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Reports().push_back(Report{fraction, text ? text : ""});
    }
};

// The debug lines written while it lives, from any thread (the upload's
// workers write theirs too).
class DebugLines
{
public:
    DebugLines()
    {
        Take();
        m_previous = qInstallMessageHandler(&Collect);
    }
    ~DebugLines() { qInstallMessageHandler(m_previous); }
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    static QStringList Take()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        return std::exchange(Lines(), {});
    }

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }
    static void Collect(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().append(message);
    }

    QtMessageHandler m_previous = nullptr;
};

// A table row's label as a test name: letters and digits, the rest "_".
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.label;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// The name the scan result screen gives a zipped print job.
inline QString MeshZipName()
{
    return QStringLiteral("mesh_151002_185108.zip");
}

// A zipped VRML mesh as the print job carries it.
inline std::shared_ptr<QByteArray> MeshZip()
{
    ZipBuffer::NamedBytes wrl;
    wrl.name = QStringLiteral("mesh_151002_185108.wrl");
    wrl.bytes = "#VRML V2.0 utf8\n\nShape {\n geometry IndexedFaceSet {\n  coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] }\n"
                "  coordIndex [ 0, 1, 2, -1 ]\n }\n}\n";
    return ZipBuffer::ZipSingleFile(wrl);
}

// A started print-service peer that the process's settings point at, a
// reply time limit short enough for silent peers, and clean captures.
class PrintServiceTest : public ::testing::Test
{
protected:
    using Peer = velmoratest::PrintServicePeer;
    using Route = Peer::Route;
    using Fault = Peer::Fault;

    void SetUp() override
    {
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        HubCapture::Install();
    }
    void TearDown() override
    {
        MatNetworkRequest::Instance().SetReplyTimeLimit(MatNetworkRequest::kDefaultReplyTimeLimitMs);
    }

    Peer m_peer;
    DebugLines m_debug;
};

} // namespace printtest
