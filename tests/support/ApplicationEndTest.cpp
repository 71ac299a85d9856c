// The test mains' end: Qt's own threads that a suite's network started have
// ended before the process does.
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include <dirent.h>
#include <unistd.h>

namespace {

constexpr char kChildVariable[] = "VELMORA_APPLICATION_END_CHILD";
constexpr int kBearerThreadOutlivedTheApplication = 3;

// Qt names its network configuration thread "Qt bearer thread"; the kernel
// keeps the first 15 bytes.
bool BearerThreadRuns()
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return false;
    bool found = false;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("Qt bearer threa", 0) == 0)
            found = true;
    }
    closedir(tasks);
    return found;
}

// A thread names itself once it runs, and a detached one leaves the task
// list a moment after it has ended: a moment, never a minute.
bool BearerThreadComesTo(bool running)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (BearerThreadRuns() != running) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Runs after main has returned and the application object is gone, when
// Qt's clean-up has waited for the bearer thread.
void ExitIfTheBearerThreadOutlivesTheApplication()
{
    if (!BearerThreadComesTo(false))
        _exit(kBearerThreadOutlivedTheApplication);
}

TEST(ApplicationEnd, QtsBearerThreadStartedByAWorkersNetworkEndsWithTheApplication)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ApplicationEndChild.*")});
    ASSERT_TRUE(child.waitForFinished(300000));
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_NE(child.exitCode(), kBearerThreadOutlivedTheApplication) << "the bearer thread outlived the application";
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[       OK ] ApplicationEndChild."), std::string::npos) << output;
}

// Run only as the child of the test above: the process's first network
// access manager is made on a worker thread, as a cloud upload's pipeline
// makes its own, and the main thread runs no event loop afterwards.
TEST(ApplicationEndChild, MakesTheFirstNetworkOnAWorker)
{
    if (!qEnvironmentVariableIsSet(kChildVariable))
        GTEST_SKIP() << "runs as the child of QtsBearerThreadStartedByAWorkersNetworkEndsWithTheApplication";
    // The worker keeps its manager and stays until the process ends: one
    // that ended with its network while the bearer thread emitted would let
    // the emit read the ended thread's data, a race of its own.
    auto* made = new std::promise<void>;
    std::future<void> madeSeen = made->get_future();
    std::thread([made] {
        new QNetworkAccessManager;
        made->set_value();
        for (;;)
            pause();
    }).detach();
    madeSeen.wait();
    ASSERT_TRUE(BearerThreadComesTo(true));
    ASSERT_EQ(std::atexit(&ExitIfTheBearerThreadOutlivesTheApplication), 0);
}

} // namespace
