/*
 * Checks that LogErrorWithArg turns a message template and its argument into one log line flagged
 * as an error. Record, registered as a LogHub listener, stores each line with its flag, and the
 * case then compares the stored lines in the order of the calls.
 */
#include "Sources/Calibration/ErrorLog/LogErrorWithArg.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <gtest/gtest.h>

#include <mutex>
#include <utility>
#include <vector>

namespace {

std::mutex linesMutex;
std::vector<std::pair<QString, bool>> lines;

void Record(const QString& text, bool error)
{
    // The case takes the same lock before it reads, so the vector cannot grow while it is being
    // compared.
    std::lock_guard<std::mutex> lock(linesMutex);
    lines.emplace_back(text, error);
}

TEST(LogErrorWithArgTest, PrefixesTheErrorWordAndPutsTheArgumentInThePlaceholder)
{
    LogHub::AddLogListener(&Record);
    LogErrorWithArg(QStringLiteral("No file %1 here"), BiString("a.obj"));
    LogErrorWithArg(QStringLiteral("Can't load Obj File: %s"), BiString("/tmp/x y.obj"));
    LogErrorWithArg(QStringLiteral("Empty: %1."), BiString());
    // With both placeholders present %1 wins and %s stays as plain text.
    LogErrorWithArg(QStringLiteral("Both %1 and %s"), BiString("z"));

    std::lock_guard<std::mutex> lock(linesMutex);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].first, QStringLiteral("ERROR: No file a.obj here"));
    EXPECT_EQ(lines[1].first, QStringLiteral("ERROR: Can't load Obj File: /tmp/x y.obj"));
    EXPECT_EQ(lines[2].first, QStringLiteral("ERROR: Empty: ."));
    EXPECT_EQ(lines[3].first, QStringLiteral("ERROR: Both z and %s"));
    for (const auto& line : lines)
        EXPECT_TRUE(line.second);
}

} // namespace
