#include "Module/Cloud/Common/BatchChecking/BatchModelChecking.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/QtPrinters.h"

#include <QNetworkProxy>

#include <gtest/gtest.h>

#include <condition_variable>
#include <ctime>
#include <mutex>

using namespace cloud;
using velmoratest::CloudPeer;

namespace {

SharedUserInfo MakeUser()
{
    auto user = std::make_shared<UserInfo>();
    user->id = QStringLiteral("batch-user");
    user->jwt = QStringLiteral("t");
    user->username = QStringLiteral("ann");
    return user;
}

// What one run reported, collected from its worker thread.
struct Reports
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<double> progress;
    std::vector<BatchModelCheckingResult> results;

    BatchModelCheckingInput Input(QHash<int, QByteArray> tasks)
    {
        BatchModelCheckingInput input;
        input.tasks = std::move(tasks);
        input.user = MakeUser();
        input.progress = [this](double f) {
            std::lock_guard<std::mutex> lock(mutex);
            progress.push_back(f);
            changed.notify_all();
        };
        input.result = [this](const BatchModelCheckingResult& r) {
            std::lock_guard<std::mutex> lock(mutex);
            results.push_back(r);
            changed.notify_all();
        };
        return input;
    }

    template <class Predicate> bool WaitFor(Predicate predicate)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), predicate);
    }
};

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

class BatchModelCheckingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        velmoratest::TakeLogLines();
    }
    void TearDown() override { CheckingClock::Install(std::make_shared<SteadyCheckingClock>()); }

    void Script(const QByteArray& model, const QByteArray& status)
    {
        m_peer.ScriptInfo("batch-user", model, {CloudPeer::ModelStatus(status)});
    }

    CloudPeer m_peer;
};

TEST_F(BatchModelCheckingTest, NoTasksReportsAnEmptyResult)
{
    Reports reports;
    BatchModelChecking checking(reports.Input({}));
    checking.Start();
    ASSERT_TRUE(reports.WaitFor([&] { return !reports.results.empty(); }));
    checking.Wait();
    EXPECT_TRUE(reports.results[0].results.isEmpty());
    EXPECT_FALSE(reports.results[0].canceled);
    EXPECT_TRUE(reports.progress.empty());
    const QStringList lines = velmoratest::TakeLogLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Checking Tasks Are empty")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Will report checking result: 0 / 0")));
}

TEST_F(BatchModelCheckingTest, EveryModelReportsAndARestartRunsAgain)
{
    CheckingClock::Install(std::make_shared<SteadyCheckingClock>(50.0));
    Script("a", "processed");
    Script("b", "processed");
    Script("c", "failed");
    Script("d", "pending");
    Reports reports;
    BatchModelChecking checking(reports.Input({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}}));
    EXPECT_TRUE(checking.Cancel()) << "an object never started counts as stopped";
    checking.Start();
    ASSERT_TRUE(reports.WaitFor([&] { return !reports.results.empty(); }));
    checking.Wait();
    EXPECT_FALSE(checking.IsRunning());

    const BatchModelCheckingResult& result = reports.results[0];
    EXPECT_FALSE(result.canceled);
    ASSERT_EQ(result.results.size(), 4);
    EXPECT_EQ(static_cast<int>(result.results[1].status), 0);
    EXPECT_TRUE(result.results[1].checkingFinished);
    EXPECT_EQ(static_cast<int>(result.results[3].status), 5);
    EXPECT_EQ(static_cast<int>(result.results[4].status), 6) << "still pending after five requests";
    EXPECT_TRUE(result.results[4].outOfAttempts);
    EXPECT_EQ(reports.progress, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(m_peer.RequestsTo("GET", CloudPeer::InfoPath("batch-user", "d")).size(), 5u);
    EXPECT_TRUE(velmoratest::TakeLogLines().contains(QStringLiteral("Will report checking result: 4 / 4")));

    checking.Start();
    ASSERT_TRUE(reports.WaitFor([&] { return reports.results.size() == 2; }));
    checking.Wait();
    EXPECT_EQ(reports.results[1].results.size(), 4);
    EXPECT_EQ(m_peer.RequestsTo("GET", CloudPeer::InfoPath("batch-user", "a")).size(), 2u);
}

TEST_F(BatchModelCheckingTest, CancelKeepsWhatReportedAndIdlesMeanwhile)
{
    Script("done", "processed");
    Script("slow1", "pending");
    Script("slow2", "pending");
    Reports reports;
    BatchModelChecking checking(reports.Input({{1, "done"}, {2, "slow1"}, {3, "slow2"}}));
    checking.Start();
    ASSERT_TRUE(reports.WaitFor([&] { return !reports.progress.empty(); }));
    EXPECT_TRUE(checking.IsRunning());

    // Every checker now waits a second of real time: the worker must sleep,
    // not spin.
    while (m_peer.RequestsTo("GET", "/api/files/info/").size() < 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double cpuBefore = ProcessCpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_LT(ProcessCpuSeconds() - cpuBefore, 0.3);

    EXPECT_FALSE(checking.Cancel());
    ASSERT_TRUE(reports.WaitFor([&] { return !reports.results.empty(); }));
    checking.Wait();
    EXPECT_FALSE(checking.IsRunning());
    EXPECT_TRUE(reports.results[0].canceled);
    ASSERT_EQ(reports.results[0].results.size(), 1);
    EXPECT_TRUE(reports.results[0].results.contains(1));
    EXPECT_EQ(m_peer.RequestsTo("GET", "/api/files/info/").size(), 3u) << "no request after the cancel";
    EXPECT_FALSE(velmoratest::TakeLogLines().join('\n').contains(QStringLiteral("Will report checking result")));
}

} // namespace
