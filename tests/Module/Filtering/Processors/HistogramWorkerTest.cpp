/*
 * Checks a worker that counts histograms of posted images on its own thread and hands them to a
 * callback, and a Qt consumer that delivers them by signal. The worker tests wait on a result list
 * or on gates, which fixes the moment at which the worker is busy. An image posted in that time
 * replaces the one still waiting, so the order of posts and gates matters.
 */
#include "Module/Filtering/Processors/HistogramWorker.h"
#include "Module/Filtering/Processors/QtHistogramImageConsumer.h"
#include "tests/support/Gate.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

using vfilter::ChannelType;
using vfilter::Histograms;
using vfilter::HistogramWorker;

namespace {

using velmoratest::Gate;

// The results a worker delivered, in order, with a wait for the n-th.
class Results
{
public:
    void Add(const Histograms& h)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_all.push_back(h);
        m_changed.notify_all();
    }
    Histograms WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate also covers a result that came before the wait began, and wake-ups without
        // a new result.
        m_changed.wait(lock, [&] { return m_all.size() >= count; });
        // The n-th result is returned even if more have arrived, and it is copied under the lock
        // because a later Add may move the vector's storage.
        return m_all[count - 1];
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_all.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Histograms> m_all;
};

// An image whose every pixel has the grey value; its histogram names it.
cv::Mat Flat(int value, int channels = 1)
{
    // Six pixels, so a channel counts 6 at the value and the RGB histogram 18.
    return cv::Mat(2, 3, CV_8UC(channels), cv::Scalar::all(value));
}

std::uint64_t RgbAt(const Histograms& h, int value)
{
    return h.Channel(ChannelType::RGB)[value];
}

} // namespace

TEST(HistogramWorker, CountsColourAlphaAndGreyImages)
{
    // Declared before the worker, so it is destroyed after the worker has joined its thread and no
    // callback can reach a dead list.
    Results results;
    HistogramWorker worker([&](const Histograms& h) { results.Add(h); });

    cv::Mat bgr(1, 2, CV_8UC3);
    bgr.at<cv::Vec3b>(0, 0) = {10, 20, 30};
    bgr.at<cv::Vec3b>(0, 1) = {10, 20, 40};
    worker.Post(bgr);
    const Histograms colour = results.WaitFor(1);
    EXPECT_EQ(colour.Channel(ChannelType::Blue)[10], 2u);
    EXPECT_EQ(colour.Channel(ChannelType::Green)[20], 2u);
    EXPECT_EQ(colour.Channel(ChannelType::Red)[30], 1u);
    EXPECT_EQ(colour.Channel(ChannelType::Red)[40], 1u);
    // The RGB histogram adds up the three channels: both pixels have blue 10, which gives 2, while
    // red 30 occurs once.
    EXPECT_EQ(RgbAt(colour, 10), 2u);
    EXPECT_EQ(RgbAt(colour, 20), 2u);
    EXPECT_EQ(RgbAt(colour, 30), 1u);
    EXPECT_EQ(RgbAt(colour, 40), 1u);

    cv::Mat bgra;
    // An alpha of 99 differs from all colour values, so counting it would change the RGB
    // histogram.
    cv::Mat alpha(1, 2, CV_8UC1, cv::Scalar(99));
    cv::merge(std::vector<cv::Mat>{bgr, alpha}, bgra);
    worker.Post(bgra);
    const Histograms withAlpha = results.WaitFor(2);
    for (ChannelType channel : {ChannelType::RGB, ChannelType::Red, ChannelType::Green, ChannelType::Blue})
        EXPECT_EQ(withAlpha.Channel(channel), colour.Channel(channel)) << "alpha is not counted";

    worker.Post(Flat(7));
    const Histograms grey = results.WaitFor(3);
    EXPECT_EQ(grey.Channel(ChannelType::Red)[7], 6u);
    EXPECT_EQ(grey.Channel(ChannelType::Green)[7], 6u);
    EXPECT_EQ(grey.Channel(ChannelType::Blue)[7], 6u);
    EXPECT_EQ(RgbAt(grey, 7), 18u);
}

TEST(HistogramWorker, ABurstCollapsesToItsNewestImageAndEmptyImagesAreSkipped)
{
    Results results;
    Gate started;
    Gate release;
    HistogramWorker worker([&](const Histograms& h) {
        results.Add(h);
        // Only the first callback stops at the gate; later ones run through. Add has released its
        // mutex by now, so Count can take it.
        if (results.Count() == 1) {
            started.Open();
            release.Pass();
        }
    });
    worker.Post(Flat(1));
    started.Pass(); // the worker is inside its first callback
    // The worker is held in its callback, so none of these three can be picked up before the last
    // is posted.
    worker.Post(Flat(2));
    worker.Post(Flat(3));
    worker.Post(Flat(4));
    release.Open();
    EXPECT_EQ(RgbAt(results.WaitFor(2), 4), 18u) << "only the last of the burst is counted";

    // An empty image gives nothing: the next result is the one after it.
    worker.Post(cv::Mat());
    worker.Post(Flat(5));
    EXPECT_EQ(RgbAt(results.WaitFor(3), 5), 18u);
    worker.Post(cv::Mat());
    // A matrix with columns but no rows is empty as well.
    worker.Post(cv::Mat(0, 4, CV_8UC3));
    worker.Post(Flat(6));
    EXPECT_EQ(RgbAt(results.WaitFor(4), 6), 18u);
    // One result each for the values 1, 4, 5 and 6.
    EXPECT_EQ(results.Count(), 4u);
}

TEST(HistogramWorker, DestructionWaitsForTheCountInProgress)
{
    Gate started;
    Gate release;
    // A plain bool is enough, because the join in the destructor orders the write before the read.
    bool callbackReturned = false;
    auto worker = std::make_unique<HistogramWorker>([&](const Histograms&) {
        started.Open();
        release.Pass();
        callbackReturned = true;
    });
    worker->Post(Flat(9));
    started.Pass();
    // Another thread must open the gate: reset() blocks until the callback returns, and the
    // callback waits for this gate.
    std::thread opener([&] { release.Open(); });
    worker.reset();
    EXPECT_TRUE(callbackReturned) << "the destructor joined after the callback";
    opener.join();

    HistogramWorker idle(nullptr); // no callback, nothing posted: stops at once
    idle.Post(Flat(3));
}

TEST(QtHistogramImageConsumer, DeliversThroughAQueuedConnectionOnTheReceiversThread)
{
    QObject receiver;
    std::vector<Histograms> received;
    bool onGuiThread = true;
    auto consumer = std::make_unique<VexaImgProc::QtHistogramImageConsumer>();
    QObject::connect(
        consumer.get(), &VexaImgProc::QtHistogramImageConsumer::SignalHistogramsReady, &receiver,
        [&](const Histograms& h) {
            // Once false it stays false, so a single delivery on a wrong thread is remembered.
            onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
            received.push_back(h);
        },
        Qt::QueuedConnection);
    consumer->Consume(Flat(200, 3));
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return !received.empty(); }));
    EXPECT_TRUE(onGuiThread);
    EXPECT_EQ(RgbAt(received[0], 200), 18u);

    // A consumer destroyed right after a post delivers nothing afterwards.
    consumer->Consume(cv::Mat(4000, 6000, CV_8UC3, cv::Scalar::all(50)));
    consumer.reset();
    // Any delivery still queued for the receiver would run here, before the check.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    for (const Histograms& h : received)
        EXPECT_EQ(RgbAt(h, 50), 0u) << "a result arrived after destruction";
}
