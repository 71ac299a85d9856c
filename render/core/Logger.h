#pragma once

#include <QFile>
#include <QObject>
#include <QString>

#include <memory>

class QDebug;
class QOpenGLDebugLogger;
class QOpenGLDebugMessage;

namespace VexaRender {
class IRenderManager;
}

// What the OpenGL driver reports about the render manager's context, and the
// renderer's own GL errors, written to "vexarenderlog.txt" in the current
// folder and to the debug output. Active only on a debug context (start-up
// asks for one when the Render group's DebugContext is set). GUI thread only.
class Logger : public QObject
{
    Q_OBJECT

public:
    // The manager must outlive the logger.
    explicit Logger(VexaRender::IRenderManager* manager);
    ~Logger() override;

    // On a debug context: (re)opens the log file, truncating it, and logs the
    // driver's messages synchronously from now on. Otherwise nothing, and no
    // file is touched.
    void Start();
    // "VexaRender ERROR!" and the text to the debug output, and to the file
    // while it is open.
    void LogError(const QString& text);

    // Null until Start found a debug context.
    QOpenGLDebugLogger* DebugLogger() const { return m_debugLogger.get(); }
    bool IsLoggingToFile() const { return m_stream != nullptr; }

public slots:
    void MessageLogged(const QOpenGLDebugMessage& message);

private:
    void Stop();
    void WriteEntry(const char* heading, const QString& text);

    QFile m_file;
    VexaRender::IRenderManager* m_manager;
    std::unique_ptr<QOpenGLDebugLogger> m_debugLogger;
    std::unique_ptr<QDebug> m_stream;
};
