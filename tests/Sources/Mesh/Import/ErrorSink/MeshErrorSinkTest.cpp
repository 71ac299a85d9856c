/*
 * Checks that mesh error messages, once the sink is installed, arrive at a log hub listener as
 * finished texts marked as errors. The listener collects them under a mutex, and the test compares
 * the whole list, so order and count matter too.
 */
#include "Sources/Mesh/Import/ErrorSink/MeshErrorSink.h"
#include "Sources/Mesh/OrbMesh/MeshLog.h"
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
    std::lock_guard<std::mutex> lock(linesMutex);
    // Other log output is dropped here, since the exact comparison would fail on it.
    if (text.contains(QStringLiteral("[sink]")))
        lines.emplace_back(text, error);
}

TEST(MeshErrorSinkTest, MeshErrorLinesReachTheLogHubAsUserErrors)
{
    LogHub::AddLogListener(&Record);
    vmesh::InstallMeshErrorSink();
    // The argument contains a %s of its own, which must come out as plain text and not be
    // formatted again.
    vmesh::LogMeshErrorWithArg("[sink] Couldn't load from %s", "scan %s.obj");
    vmesh::LogMeshError("[sink] no value %s");
    vmesh::LogMeshErrorWithArg("[sink] %d of %d", 3, 4);
    vmesh::SetMeshErrorSink({});
    vmesh::SetMeshErrorNumbersSink({});

    std::lock_guard<std::mutex> lock(linesMutex);
    const std::vector<std::pair<QString, bool>> expected = {
        {QStringLiteral("ERROR: [sink] Couldn't load from scan %s.obj"), true},
        {QStringLiteral("ERROR: [sink] no value "), true},
        {QStringLiteral("ERROR: [sink] 3 of 4"), true},
    };
    EXPECT_EQ(lines, expected);
}

} // namespace
