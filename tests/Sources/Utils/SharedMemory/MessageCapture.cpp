/*
 * Routes Qt's log messages into one process-wide list that tests can search. A mutex guards the
 * list, since messages may come from several threads, and all captures share it.
 */
#include "MessageCapture.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <mutex>

namespace velmoratest {

namespace {

std::mutex& LinesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& CapturedLines()
{
    static std::vector<std::string> lines;
    return lines;
}

void Collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::lock_guard<std::mutex> lock(LinesMutex());
    CapturedLines().push_back(message.toStdString());
}

} // namespace

MessageCapture::MessageCapture()
{
    // Emptied before the handler goes in, so lines from an earlier capture cannot match.
    Clear();
    qInstallMessageHandler(Collect);
}

MessageCapture::~MessageCapture()
{
    // Restores Qt's default handler, not one installed earlier.
    qInstallMessageHandler(nullptr);
}

std::vector<std::string> MessageCapture::Lines() const
{
    std::lock_guard<std::mutex> lock(LinesMutex());
    return CapturedLines();
}

bool MessageCapture::Contains(const std::string& line) const
{
    // Searches a copy, so the lock is not held meanwhile.
    const auto lines = Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool MessageCapture::ContainsStart(const std::string& start) const
{
    const auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&start](const std::string& line) { return line.rfind(start, 0) == 0; });
}

void MessageCapture::Clear()
{
    std::lock_guard<std::mutex> lock(LinesMutex());
    CapturedLines().clear();
}

} // namespace velmoratest
