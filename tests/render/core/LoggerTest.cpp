#include "render/core/Logger.h"
#include "tests/render/support/OffscreenManager.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QOpenGLContext>
#include <QOpenGLDebugLogger>
#include <QOpenGLFunctions>
#include <QStringList>
#include <QSurfaceFormat>

#include <gtest/gtest.h>

namespace {

QStringList* g_debugLines = nullptr;

void CaptureDebugLines(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (g_debugLines && type == QtDebugMsg)
        g_debugLines->append(text);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each case runs in its own current folder, where the log lands, with the
// default surface format asking for a debug context or not.
class RenderLogger : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        m_previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(m_folder.Path())));
        g_debugLines = &m_debugLines;
        m_previousHandler = qInstallMessageHandler(CaptureDebugLines);
    }

    void TearDown() override
    {
        if (m_previousFolder.isEmpty())
            return;
        qInstallMessageHandler(m_previousHandler);
        g_debugLines = nullptr;
        QSurfaceFormat::setDefaultFormat(QSurfaceFormat());
        QDir::setCurrent(m_previousFolder);
    }

    static void UseDebugContext(bool on)
    {
        QSurfaceFormat format;
        if (on)
            format.setOption(QSurfaceFormat::DebugContext);
        QSurfaceFormat::setDefaultFormat(format);
    }

    QString LogPath() const { return QString::fromStdString(m_folder.File("vexarenderlog.txt")); }

    velmoratest::TempDir m_folder;
    QString m_previousFolder;
    QStringList m_debugLines;
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace

TEST_F(RenderLogger, WithoutADebugContextNoFileIsMadeOrTruncated)
{
    UseDebugContext(false);
    {
        OffscreenManager manager;
        ASSERT_TRUE(manager.Create());
        Logger managerLogger(&manager);
        managerLogger.Start();
        EXPECT_FALSE(managerLogger.DebugLogger());
        EXPECT_FALSE(QFile::exists(LogPath()));
    }

    const QByteArray previous("log of an earlier run\n");
    {
        QFile file(LogPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(previous);
    }
    OffscreenManager manager;
    ASSERT_TRUE(manager.Create());
    Logger managerLogger(&manager);
    managerLogger.Start();
    managerLogger.Start();
    managerLogger.LogError(QStringLiteral("Invalid framebuffer"));
    EXPECT_EQ(ReadAll(LogPath()), previous);
    EXPECT_TRUE(m_debugLines.contains(QStringLiteral("VexaRender ERROR!")));
    EXPECT_TRUE(m_debugLines.contains(QStringLiteral("\"Invalid framebuffer\"")));
}

TEST_F(RenderLogger, DebugContextLogsDriverMessagesAndOwnErrors)
{
    UseDebugContext(true);
    OffscreenManager manager;
    ASSERT_TRUE(manager.Create());
    Logger managerLogger(&manager);
    managerLogger.Start();
    ASSERT_TRUE(manager.Context()->format().testOption(QSurfaceFormat::DebugContext));
    Logger* logger = &managerLogger;
    ASSERT_TRUE(logger->DebugLogger());
    ASSERT_TRUE(logger->DebugLogger()->isLogging());

    ASSERT_TRUE(manager.MakeCurrent());
    manager.Functions()->glEnable(0x1234); // no such capability: invalid enum
    EXPECT_EQ(manager.Functions()->glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    logger->DebugLogger()->logMessage(QOpenGLDebugMessage::createApplicationMessage(
        QStringLiteral("slow path taken"), 7, QOpenGLDebugMessage::HighSeverity,
        QOpenGLDebugMessage::PerformanceType));
    logger->LogError(QStringLiteral("Invalid framebuffer"));

    const QList<QByteArray> lines = ReadAll(LogPath()).split('\n');
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0].trimmed(), "VexaRender ERROR!");
    EXPECT_TRUE(lines[1].contains("GL_INVALID_ENUM")) << lines[1].constData();
    EXPECT_EQ(lines[2].trimmed(), "VexaRender Note");
    EXPECT_EQ(lines[3].trimmed(), "\"slow path taken\"");
    EXPECT_EQ(lines[4].trimmed(), "VexaRender ERROR!");
    EXPECT_EQ(lines[5].trimmed(), "\"Invalid framebuffer\"");
    EXPECT_TRUE(m_debugLines.contains(QStringLiteral("VexaRender Note")));

    // A second start begins the log again, with one listener.
    logger->Start();
    EXPECT_TRUE(ReadAll(LogPath()).isEmpty());
    logger->LogError(QStringLiteral("once"));
    EXPECT_EQ(ReadAll(LogPath()).count("VexaRender ERROR!"), 1);
}
