#include "Sources/Utils/Tasks/OpenCvLoops/OpenCvLoops.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <dirent.h>
#include <pthread.h>

#include <atomic>
#include <mutex>
#include <set>
#include <vector>

namespace {

// The process's threads.
int ThreadCount()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

} // namespace

// A loop of OpenCV's own and its filters run on the pool's threads and the
// caller's: the process has no other thread after them, each index ran
// once, and a bilateral filter's and a Gaussian blur's bytes are those they
// give on one thread.
TEST(OpenCvLoops, OpenCvsLoopsRunOnThePoolAlone)
{
    cv::Mat image(480, 640, CV_8UC3);
    cv::randu(image, 0, 255);
    cv::setNumThreads(1);
    cv::Mat serialBilateral, serialBlur;
    cv::bilateralFilter(image, serialBilateral, 7, 15, 15);
    cv::GaussianBlur(image, serialBlur, cv::Size(9, 9), 2.0);

    vexathread::RunOpenCvLoopsOnPool();
    vexathread::RunOpenCvLoopsOnPool(); // again: no harm
    vexathread::MeshWorkers();
    const int before = ThreadCount();
    std::vector<std::atomic<int>> runs(1000);
    std::mutex mutex;
    std::set<pthread_t> threads;
    cv::parallel_for_(cv::Range(0, 1000), [&](const cv::Range& range) {
        {
            const std::lock_guard<std::mutex> hold(mutex);
            threads.insert(pthread_self());
        }
        for (int i = range.start; i < range.end; ++i)
            ++runs[size_t(i)];
    });
    for (size_t i = 0; i < runs.size(); ++i)
        ASSERT_EQ(runs[i].load(), 1) << i;
    cv::Mat bilateral, blur;
    cv::bilateralFilter(image, bilateral, 7, 15, 15);
    cv::GaussianBlur(image, blur, cv::Size(9, 9), 2.0);
    EXPECT_EQ(cv::norm(bilateral, serialBilateral, cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::norm(blur, serialBlur, cv::NORM_INF), 0.0);
    EXPECT_EQ(ThreadCount(), before);
    EXPECT_LE(threads.size(), size_t(vexathread::MeshWorkers().Size()));
    EXPECT_EQ(cv::getNumThreads(), vexathread::MeshWorkers().ThreadsFor());
}
