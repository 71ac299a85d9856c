#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

namespace velmoratest {

namespace {

std::mutex g_logMutex;
QStringList g_logLines;

void RecordLine(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logLines.append(text);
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
    std::lock_guard<std::mutex> lock(g_logMutex);
    QStringList lines;
    lines.swap(g_logLines);
    return lines;
}

QStringList PeekLogLines()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    return g_logLines;
}

} // namespace velmoratest
