#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

namespace velmoratest {

namespace {

// Log listeners stay registered until the process ends, and request threads
// may still log while static objects are destroyed after main returns: the
// recorded lines and their lock are never destroyed.
std::mutex& LogMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

QStringList& LogLines()
{
    static auto* lines = new QStringList;
    return *lines;
}

void RecordLine(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(LogMutex());
    LogLines().append(text);
}

QTemporaryDir& DataHome()
{
    static QTemporaryDir folder;
    return folder;
}

class CloudTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", DataHome().path().toLocal8Bit());
        // Start-up makes the data folder before anything writes to it.
        QDir().mkpath(FixedDataPaths::DataRoot());
        LogHub::AddLogListener(&RecordLine);
    }
};

const ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new CloudTestEnvironment);

} // namespace

QString SuiteDataHome()
{
    return DataHome().path();
}

QStringList TakeLogLines()
{
    std::lock_guard<std::mutex> lock(LogMutex());
    QStringList lines;
    lines.swap(LogLines());
    return lines;
}

QStringList PeekLogLines()
{
    std::lock_guard<std::mutex> lock(LogMutex());
    return LogLines();
}

} // namespace velmoratest
