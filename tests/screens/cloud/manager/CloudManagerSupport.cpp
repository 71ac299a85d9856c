/*
 * Sandboxes the home folder and collects log hub lines for the suites, both set up during static
 * initialisation.
 */
#include "tests/screens/cloud/manager/CloudManagerFixture.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"

namespace cloudbrowsertest {

namespace {

// Before anything asks for a standard path.
velmoratest::SandboxHome g_home;

std::mutex& Mutex()
{
    // Never deleted, so a line logged during static destruction still finds a live mutex.
    static auto* mutex = new std::mutex;
    return *mutex;
}

QStringList& Lines()
{
    static auto* lines = new QStringList;
    return *lines;
}

void Record(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Lines().append(text);
}

const bool g_listening = [] {
    LogHub::AddLogListener(&Record);
    return true;
}();

} // namespace

QStringList TakeLines()
{
    std::lock_guard<std::mutex> lock(Mutex());
    QStringList lines;
    // Swapping hands over the lines and empties the store under one lock.
    lines.swap(Lines());
    return lines;
}

QStringList PeekLines()
{
    std::lock_guard<std::mutex> lock(Mutex());
    return Lines();
}

} // namespace cloudbrowsertest
