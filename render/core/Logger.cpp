/*
 * Sends what the OpenGL driver reports and the renderer's own errors through WriteEntry to the
 * debug output and, while a stream is open, to the log file. Start needs a debug context that can
 * be made current and calls Stop before opening anything; the destructor makes the context current
 * and calls Stop too.
 */
#include "render/core/Logger.h"

#include "render/core/IRenderManager.h"
#include "render/core/RenderRegistry.h"

#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLDebugLogger>
#include <QSurfaceFormat>

namespace {

const char kErrorHeading[] = "VexaRender ERROR!";
const char kNoteHeading[] = "VexaRender Note";

} // namespace

Logger::Logger(VexaRender::IRenderManager* manager)
    : m_manager(manager)
{
}

Logger::~Logger()
{
    VexaRender::EnsureCurrent(m_manager);
    Stop();
}

void Logger::Stop()
{
    if (m_debugLogger) {
        m_debugLogger->disconnect(this);
        // Stopping needs the context it logs; without it Qt only warns.
        if (m_debugLogger->isLogging() && QOpenGLContext::currentContext())
            m_debugLogger->stopLogging();
    }
    m_debugLogger.reset();
    // The stream writes into m_file, so it goes before the file is closed.
    m_stream.reset();
    m_file.close();
}

void Logger::Start()
{
    // Both early returns come before Stop, so a start that cannot go ahead leaves a running log as
    // it was.
    if (!VexaRender::EnsureCurrent(m_manager))
        return;
    QOpenGLContext* context = m_manager->GetContext();
    if (!context || !context->format().testOption(QSurfaceFormat::DebugContext))
        return;

    // A second start begins a new log rather than adding a second listener.
    Stop();
    m_file.setFileName(QStringLiteral("vexarenderlog.txt"));
    m_file.open(QIODevice::WriteOnly);
    m_stream = std::make_unique<QDebug>(&m_file);

    m_debugLogger = std::make_unique<QOpenGLDebugLogger>();
    if (!m_debugLogger->initialize()) {
        qDebug() << kErrorHeading;
        qDebug() << "The OpenGL debug output is not available on this context";
        return;
    }
    // Connected before logging starts, so no message falls between the two steps.
    connect(m_debugLogger.get(), &QOpenGLDebugLogger::messageLogged, this, &Logger::MessageLogged);
    m_debugLogger->startLogging(QOpenGLDebugLogger::SynchronousLogging);
    // Messages the driver stored before logging began; these go to the debug output only, not to
    // the file.
    const QList<QOpenGLDebugMessage> queued = m_debugLogger->loggedMessages();
    for (const QOpenGLDebugMessage& message : queued)
        qDebug() << message;
}

void Logger::MessageLogged(const QOpenGLDebugMessage& message)
{
    WriteEntry(message.type() == QOpenGLDebugMessage::ErrorType ? kErrorHeading : kNoteHeading, message.message());
}

void Logger::LogError(const QString& text)
{
    WriteEntry(kErrorHeading, text);
}

void Logger::WriteEntry(const char* heading, const QString& text)
{
    qDebug() << heading;
    qDebug() << text;
    if (m_stream) {
        // Each line end flushes, so a crash in the driver keeps what led to it.
        *m_stream << heading << Qt::endl;
        *m_stream << text << Qt::endl;
    }
}
