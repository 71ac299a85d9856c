/*
 * Collects Qt messages in one process-wide list behind a lock, since a Qt message handler is a
 * plain function without an object. Recorders therefore share the list, and creating one empties
 * it. While a recorder is installed, messages are kept but not passed on to the previous handler.
 */
#include "tests/Sources/Utils/Raven/QtMessageRecorder.h"

#include <QMutexLocker>

#include <utility>
#include <vector>

namespace velmoratest {

namespace {

QMutex g_lock;
std::vector<std::pair<QtMsgType, QString>> g_messages;

} // namespace

QtMessageRecorder::QtMessageRecorder()
{
    Clear();
    m_previous = qInstallMessageHandler(&QtMessageRecorder::Handle);
}

QtMessageRecorder::~QtMessageRecorder()
{
    // Recorders that overlap must go in reverse order of creation, or the wrong handler is put
    // back.
    qInstallMessageHandler(m_previous);
}

void QtMessageRecorder::Handle(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    QMutexLocker lock(&g_lock);
    g_messages.emplace_back(type, text);
}

QStringList QtMessageRecorder::Messages() const
{
    QMutexLocker lock(&g_lock);
    QStringList texts;
    for (const auto& message : g_messages)
        texts << message.second;
    return texts;
}

QStringList QtMessageRecorder::Messages(QtMsgType type) const
{
    QMutexLocker lock(&g_lock);
    QStringList texts;
    for (const auto& message : g_messages) {
        if (message.first == type)
            texts << message.second;
    }
    return texts;
}

int QtMessageRecorder::Count(const QString& text) const
{
    // Messages() takes the lock itself and the mutex is not recursive, so it must not be held
    // here.
    return Messages().count(text);
}

QStringList QtMessageRecorder::StartingWith(const QString& prefix) const
{
    QStringList found;
    for (const QString& text : Messages()) {
        if (text.startsWith(prefix))
            found << text;
    }
    return found;
}

void QtMessageRecorder::Clear()
{
    QMutexLocker lock(&g_lock);
    g_messages.clear();
}

} // namespace velmoratest
