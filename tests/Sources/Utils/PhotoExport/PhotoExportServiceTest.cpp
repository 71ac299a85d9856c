#include "Sources/Utils/PhotoExport/PhotoExportService.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "tests/support/TempDir.h"

#include <QFileInfo>

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace {

using revidovuz::AsyncPhotoParams;
using revidovuz::PhotoExportService;

// What the callbacks saw, in order: "p<value>" for progress, "ok"/"failed".
class EventLog
{
public:
    void Add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
        m_changed.notify_all();
    }

    std::vector<std::string> WaitFor(size_t finishedCount)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return Finished() >= finishedCount; });
        return m_events;
    }

private:
    size_t Finished() const
    {
        return static_cast<size_t>(std::count_if(m_events.begin(), m_events.end(), [](const std::string& e) {
            return e == "ok" || e == "failed";
        }));
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
};

std::string Fraction(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "p%.3f", value);
    return text;
}

class PhotoExportServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_engine->Reset();
        for (int k = 0; k < 6; ++k)
            m_engine->Caches().AddFrame(cv::Mat(24, 32, CV_8UC3, cv::Scalar::all(20 + 30 * k)));
    }

    AsyncPhotoParams Params(std::vector<std::pair<std::string, int>> items, EventLog& log, bool exportPhotos = true)
    {
        AsyncPhotoParams params;
        params.engine = m_engine;
        params.settings.width = 16;
        params.settings.height = 12;
        params.settings.accepted = exportPhotos;
        for (const auto& item : items) {
            AngleFolder photo;
            photo.file = QString::fromStdString(item.first);
            photo.angle = item.second;
            params.settings.aspects.push_back(photo);
        }
        params.onProgress = [&log](double fraction) { log.Add(Fraction(fraction)); };
        params.onFinished = [&log](bool succeeded) { log.Add(succeeded ? "ok" : "failed"); };
        return params;
    }

    bool Exists(const std::string& name) const { return QFileInfo::exists(QString::fromStdString(m_dir.File(name))); }

    velmoratest::TempDir m_dir;
    std::shared_ptr<VexaImgProc::ImgProcLib> m_engine = std::make_shared<VexaImgProc::ImgProcLib>();
};

TEST_F(PhotoExportServiceTest, ThreeAnglesRiseInThirdsAndWriteThreeJpegs)
{
    EventLog log;
    PhotoExportService service;
    ASSERT_TRUE(service.ExportAsync(
        Params({{m_dir.File("a0.jpg"), 0}, {m_dir.File("a120.jpg"), 120}, {m_dir.File("a240.jpg"), 240}}, log)));
    EXPECT_EQ(log.WaitFor(1), (std::vector<std::string>{"p0.333", "p0.667", "p1.000", "ok"}));
    for (const char* name : {"a0.jpg", "a120.jpg", "a240.jpg"}) {
        const cv::Mat photo = cv::imread(m_dir.File(name));
        EXPECT_EQ(photo.size(), cv::Size(16, 12)) << name;
    }
}

TEST_F(PhotoExportServiceTest, SkippedItemsAreNotCounted)
{
    EventLog log;
    PhotoExportService service;
    service.ExportAsync(Params({{m_dir.File("skipped.jpg"), -1}, {m_dir.File("a90.jpg"), 90}}, log));
    EXPECT_EQ(log.WaitFor(1), (std::vector<std::string>{"p1.000", "ok"}));
    EXPECT_FALSE(Exists("skipped.jpg"));
    EXPECT_TRUE(Exists("a90.jpg"));
}

TEST_F(PhotoExportServiceTest, FirstUnwritableItemEndsTheExport)
{
    EventLog log;
    PhotoExportService service;
    service.ExportAsync(Params(
        {{m_dir.File("first.jpg"), 0}, {m_dir.File("missing/folder/x.jpg"), 60}, {m_dir.File("third.jpg"), 120}}, log));
    EXPECT_EQ(log.WaitFor(1), (std::vector<std::string>{"p0.333", "p0.667", "p1.000", "failed"}));
    EXPECT_TRUE(Exists("first.jpg"));
    EXPECT_FALSE(Exists("third.jpg"));
}

TEST_F(PhotoExportServiceTest, NothingToWriteFailsAtOnce)
{
    struct Case
    {
        const char* name;
        int angle;
        bool exportPhotos;
    };
    for (const Case& c : {Case{"only skipped items", -1, true}, Case{"not accepted", 30, false}}) {
        EventLog log;
        PhotoExportService service;
        service.ExportAsync(Params({{m_dir.File("x.jpg"), c.angle}}, log, c.exportPhotos));
        EXPECT_EQ(log.WaitFor(1), (std::vector<std::string>{"p1.000", "failed"})) << c.name;
        EXPECT_FALSE(Exists("x.jpg")) << c.name;
    }
}

TEST_F(PhotoExportServiceTest, EmptyEngineFailsTheFirstItem)
{
    EventLog log;
    PhotoExportService service;
    AsyncPhotoParams params = Params({{m_dir.File("x.jpg"), 0}, {m_dir.File("y.jpg"), 10}}, log);
    params.engine = nullptr;
    params.onProgress = nullptr; // an empty callback is skipped
    service.ExportAsync(std::move(params));
    EXPECT_EQ(log.WaitFor(1), (std::vector<std::string>{"failed"}));
}

TEST_F(PhotoExportServiceTest, SecondExportBeginsAfterTheFirstHasFinished)
{
    EventLog log;
    std::atomic<bool> release{false};
    PhotoExportService service;
    AsyncPhotoParams first = Params({{m_dir.File("1.jpg"), 0}}, log);
    first.onProgress = [&log, &release](double fraction) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        log.Add("first " + Fraction(fraction));
    };
    service.ExportAsync(std::move(first));
    std::thread releaser([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release = true;
    });
    service.ExportAsync(Params({{m_dir.File("2.jpg"), 180}}, log)); // waits for the first
    releaser.join();
    EXPECT_EQ(log.WaitFor(2), (std::vector<std::string>{"first p1.000", "ok", "p1.000", "ok"}));
}

TEST_F(PhotoExportServiceTest, DestructionWaitsForTheRunningExport)
{
    EventLog log;
    {
        PhotoExportService service;
        AsyncPhotoParams params = Params({{m_dir.File("slow.jpg"), 0}}, log);
        params.onProgress = [](double) { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
        service.ExportAsync(std::move(params));
    }
    EXPECT_EQ(log.WaitFor(0), (std::vector<std::string>{"ok"}));
}

TEST_F(PhotoExportServiceTest, ExportFromItsOwnThreadIsRefused)
{
    EventLog log;
    PhotoExportService service;
    std::atomic<int> refused{-1};
    AsyncPhotoParams params = Params({{m_dir.File("own.jpg"), 0}}, log);
    params.onFinished = [&](bool) {
        refused = service.ExportAsync(AsyncPhotoParams()) ? 0 : 1;
        log.Add("ok");
    };
    service.ExportAsync(std::move(params));
    log.WaitFor(1);
    EXPECT_EQ(refused.load(), 1);
}

} // namespace
