#include "screens/batch/productiontracking/ProductionInspector.h"
#include "screens/batch/productiontracking/TrackingEventShooter.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "formats/session/photo/ProductionTracking.h"
#include "screens/sku/VexaEditSKU.h"
#include "tests/formats/session/photo/PhotoFixture.h"
#include "tests/screens/batch/productiontracking/TrackingTestSupport.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/LoopbackWebServer.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

using screentest::DialogScript;
using velmoratest::LoopbackWebServer;
using velmoratest::WaitUntil;

namespace {

// The SKU dialog answered with a SKU, or skipped.
DialogScript::Step Answer(const std::optional<QString>& sku, const std::function<void()>& meanwhile = {})
{
    return [sku, meanwhile](QWidget* widget) {
        auto* dialog = static_cast<VexaEditSKU*>(widget);
        if (meanwhile)
            meanwhile();
        if (sku) {
            dialog->SetSku(*sku);
            dialog->SaveButton()->click();
        } else {
            dialog->SkipButton()->click();
        }
    };
}

// The process-wide service over a photo session handler, reporting to a
// loopback production system; every case starts from no open event.
class TrackingEvents : public phototest::PhotoFixture
{
protected:
    void SetUp() override
    {
        PhotoFixture::SetUp();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_server.Start());
        m_inspector = ProductionInspector::Instance();
        ASSERT_TRUE(m_inspector->HasEventsLog());
        m_logFolder = DataPaths::CacheDir() + QStringLiteral("/EventsLog");
        m_logBefore = trackingtest::ReadEventsLog(m_logFolder).size();
        m_boxes = screentest::ScriptedBoxes::Install();
        m_video = MakeVideo("product.mkv");
    }

    void TearDown() override
    {
        trackingtest::StoreTrackingRoad(true, m_server);
        orbsession::tracking::OnFinish();
        PhotoFixture::TearDown();
    }

    // Every request the reports have led to, once all have come back.
    std::vector<std::pair<QByteArray, QString>> Requests()
    {
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(WaitUntil([&] { return m_inspector->Shooter().PendingCount() == 0; }));
        std::vector<std::pair<QByteArray, QString>> sent;
        for (const auto& request : m_server.Requests())
            sent.emplace_back(request.target, QJsonDocument::fromJson(request.body).object().value("sku").toString());
        return sent;
    }

    // The entries written since the case began, without their times.
    QString NewLogEntries() const
    {
        QString stripped;
        EXPECT_TRUE(trackingtest::StripTimes(trackingtest::ReadEventsLog(m_logFolder).mid(m_logBefore), &stripped));
        return stripped;
    }

    LoopbackWebServer m_server;
    ProductionInspector* m_inspector = nullptr;
    QString m_logFolder;
    int m_logBefore = 0;
    std::shared_ptr<screentest::ScriptedBoxes> m_boxes;
    std::string m_video;
};

// Requests may travel on parallel connections, so they arrive in any order.
std::vector<std::pair<QByteArray, QString>> Sorted(std::vector<std::pair<QByteArray, QString>> requests)
{
    std::sort(requests.begin(), requests.end());
    return requests;
}

enum class Step
{
    Record,
    Import,
    Save,
    Finish,
};

TEST_F(TrackingEvents, ReportsOfTheScreensAndTheSessionHandler)
{
    using Sent = std::vector<std::pair<QByteArray, QString>>;
    const std::optional<QString> skip;
    struct Case
    {
        const char* name;
        bool on;
        std::vector<Step> steps;
        std::vector<std::optional<QString>> answers;
        Sent requests;
        QString log; // %1: the video, %2: the container
        QString sessionSku;
    };
    const Case cases[] = {
        {"tracking off", false, {Step::Record, Step::Import, Step::Save, Step::Finish}, {}, {}, QString(), "OWN"},
        {"skipped SKU", true, {Step::Record, Step::Save, Step::Finish}, {skip}, {},
         "sku: \tstart recording\nsku: \tsave to %2\nsku: \tfinished \n\n", "OWN"},
        {"two starts", true, {Step::Save, Step::Record, Step::Record, Step::Finish}, {QString("A-1"), QString("B-2")},
         {{"/start", "A-1"}, {"/start", "B-2"}},
         "sku: A-1\tstart recording\nsku: B-2\tstart recording\nsku: B-2\tfinished without saving \n\n", "OWN"},
        {"saved twice, then finished", true, {Step::Record, Step::Save, Step::Save, Step::Finish}, {QString("C-3")},
         {{"/start", "C-3"}, {"/save", "C-3"}},
         "sku: C-3\tstart recording\nsku: C-3\tsave to %2\nsku: C-3\tsave to %2\nsku: C-3\tfinished \n\n", "OWN"},
        {"import, import again, save", true, {Step::Import, Step::Import, Step::Save, Step::Finish}, {QString("D 4")},
         {{"/start", "D 4"}, {"/save", "D 4"}},
         "sku: D 4\timport video %1\nsku: D 4\tsave to %2\nsku: D 4\tfinished \n\n", "D 4"},
        {"import, finished unsaved", true, {Step::Import, Step::Finish}, {QString("E-5")}, {{"/start", "E-5"}},
         "sku: E-5\timport video %1\nsku: E-5\tfinished without saving \n\n", "E-5"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        trackingtest::StoreTrackingRoad(row.on, m_server);
        const size_t requestsBefore = m_server.Requests().size();
        m_logBefore = trackingtest::ReadEventsLog(m_logFolder).size();
        std::vector<DialogScript::Step> answers;
        for (const auto& answer : row.answers)
            answers.push_back(Answer(answer));
        DialogScript skuDialog("VexaEditSKU", answers);

        const std::string container = Path("product.vxm");
        QString videoPath;
        auto handler = std::make_unique<orbsession::Photo3DSessionHandler>(m_tempFolder);
        handler->CreateSession();
        handler->SetSessionSku(QStringLiteral("OWN"));
        for (Step step : row.steps) {
            switch (step) {
            case Step::Record:
                m_inspector->OnStartRecording();
                break;
            case Step::Import: {
                const auto stream = OpenVideo(m_video);
                // The import that began the event is the one logged.
                if (videoPath.isEmpty())
                    videoPath = QString::fromStdString(stream->Path());
                handler->SetVideos({stream});
                break;
            }
            case Step::Save:
                handler->SaveAs(container, {});
                break;
            case Step::Finish:
                EXPECT_EQ(handler->GetSessionSku(), row.sessionSku);
                handler.reset();
                break;
            }
        }
        EXPECT_EQ(skuDialog.StepsRun(), static_cast<int>(row.answers.size()));
        const Sent all = Requests();
        EXPECT_EQ(Sorted(Sent(all.begin() + static_cast<long>(requestsBefore), all.end())), Sorted(row.requests));
        const QString log = QString(row.log).replace("%1", videoPath).replace("%2", QString::fromStdString(container));
        EXPECT_EQ(NewLogEntries().toStdString(), log.toStdString());
        EXPECT_TRUE(m_boxes->Texts().empty());
        if (!row.on) {
            EXPECT_TRUE(m_inspector->CurrentSku().isEmpty());
        }
    }
}

// The session worker finishes product A while the operator already names
// product B: A's save request still carries A.
TEST_F(TrackingEvents, ARacingFinishKeepsItsSku)
{
    trackingtest::StoreTrackingRoad(true, m_server);
    DialogScript skuDialog("VexaEditSKU", {Answer(QStringLiteral("A-1")), Answer(QStringLiteral("B-2"), [] {
                                               std::thread worker([] { orbsession::tracking::OnFinish(); });
                                               worker.join();
                                           })});
    m_inspector->OnStartRecording();
    orbsession::tracking::OnSaveTo(QStringLiteral("/vxm/a.vxm"));
    m_inspector->OnStartRecording();
    EXPECT_EQ(skuDialog.StepsRun(), 2);
    EXPECT_EQ(orbsession::tracking::CurrentSku(), QStringLiteral("B-2"));
    using Sent = std::vector<std::pair<QByteArray, QString>>;
    EXPECT_EQ(Sorted(Requests()), Sorted(Sent{{"/start", "A-1"}, {"/save", "A-1"}, {"/start", "B-2"}}));
    EXPECT_EQ(NewLogEntries().toStdString(), "sku: A-1\tstart recording\nsku: A-1\tsave to /vxm/a.vxm\n"
                                             "sku: A-1\tfinished \n\nsku: B-2\tstart recording\n");
}

} // namespace
