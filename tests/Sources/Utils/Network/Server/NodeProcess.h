#pragma once

#include <QProcess>
#include <QStringList>
#include <QTest>

// A stand-in capture node in Python, started from a loopback address, and
// the lines it prints of what the server sent it.
class NodeProcess
{
public:
    static constexpr int kCeilingMs = 60000;

    NodeProcess(const QString& bind, quint16 port, const QStringList& devices, const QString& mode = QStringLiteral("normal"),
                const QStringList& files = {}, const QStringList& extra = {})
    {
        QStringList arguments{QStringLiteral(VELMORA_SOURCE_DIR "/tests/Sources/Utils/Network/Server/fake_node.py"),
                              QStringLiteral("--bind"), bind, QStringLiteral("--port"), QString::number(port),
                              QStringLiteral("--mode"), mode};
        for (const QString& file : files)
            arguments << QStringLiteral("--file") << file;
        arguments << extra << devices;
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("python3"), arguments);
    }
    ~NodeProcess()
    {
        m_process.kill();
        m_process.waitForFinished(kCeilingMs);
    }

    // Waits until the node printed a line starting with `prefix`; true
    // when it did.
    bool WaitFor(const QString& prefix, int ceilingMs = kCeilingMs)
    {
        return QTest::qWaitFor(
            [&] {
                Drain();
                for (const QString& line : m_lines)
                    if (line.startsWith(prefix))
                        return true;
                return false;
            },
            ceilingMs);
    }
    QStringList Lines()
    {
        Drain();
        return m_lines;
    }
    // The first line starting with `prefix`, or empty.
    QString Line(const QString& prefix)
    {
        for (const QString& line : Lines())
            if (line.startsWith(prefix))
                return line;
        return QString();
    }
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished(kCeilingMs);
    }

private:
    void Drain()
    {
        while (m_process.canReadLine())
            m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
    }

    QProcess m_process;
    QStringList m_lines;
};
