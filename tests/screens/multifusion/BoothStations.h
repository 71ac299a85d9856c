#pragma once

// The booth's three stations as their own processes: the capture station
// program with a simulated R200 at each station's place, each with a home of
// its own (its clips stay there), optionally behind a relay that slows its
// bytes or answers the server's file request with a malformed packet.

#include "tests/screens/multifusion/BoothScene.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <memory>
#include <string>

namespace boothtest {

constexpr int kStationCeilingMs = 120000;

inline QString Sha(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

// The stream files below a folder.
inline QStringList Clips(const QString& folder)
{
    QStringList paths;
    for (const QFileInfo& info : QDir(folder).entryInfoList({QStringLiteral("*.vxv")}, QDir::Files, QDir::Name))
        paths << info.absoluteFilePath();
    return paths;
}

// One process and the lines it printed.
class Printer
{
public:
    virtual ~Printer()
    {
        m_process.kill();
        m_process.waitForFinished(kStationCeilingMs);
    }
    bool WaitFor(const QString& prefix, int ceilingMs = kStationCeilingMs)
    {
        return QTest::qWaitFor([&] { return !Line(prefix).isEmpty(); }, ceilingMs);
    }
    QString Line(const QString& prefix)
    {
        while (m_process.canReadLine())
            m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
        for (const QString& line : m_lines)
            if (line.startsWith(prefix))
                return line;
        return QString();
    }
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished(kStationCeilingMs);
    }

protected:
    QProcess m_process;
    QStringList m_lines;
};

class StationProcess : public Printer
{
public:
    StationProcess(const QString& bind, quint16 port, const std::string& serial, const QString& home)
        : m_serial(serial)
    {
        QDir().mkpath(home);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "TMPDIR"}) {
            const QString folder = home + QLatin1Char('/') + QLatin1String(name);
            QDir().mkpath(folder);
            environment.insert(QLatin1String(name), folder);
        }
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(VELMORA_CAPTURE_STATION),
                        {QStringLiteral("--bind"), bind, QStringLiteral("--port"), QString::number(port),
                         QStringLiteral("--serial"), QString::fromStdString(serial), QStringLiteral("--folder"), home,
                         QStringLiteral("--view"), QStringLiteral("0,%1,%2").arg(kStandingDistance).arg(StationTilt(serial)),
                         // A clip the server confirmed stays, to be compared.
                         QStringLiteral("--keep-clips")});
    }
    // Where its clips go, once it said.
    QString VideoFolder()
    {
        return WaitFor(QStringLiteral("video ")) ? Line(QStringLiteral("video ")).mid(6) : QString();
    }
    QStringList Clips() { return boothtest::Clips(VideoFolder()); }
    const std::string& Serial() const { return m_serial; }

private:
    std::string m_serial;
};

class RelayProcess : public Printer
{
public:
    RelayProcess(const QString& bind, quint16 serverPort, const QStringList& options)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("python3"),
                        QStringList{QStringLiteral(VELMORA_SOURCE_DIR "/tests/screens/multifusion/booth_relay.py"),
                                    QStringLiteral("--bind"), bind, QStringLiteral("--port"), QString::number(serverPort)}
                            + options);
    }
    quint16 Port()
    {
        return WaitFor(QStringLiteral("port ")) ? static_cast<quint16>(Line(QStringLiteral("port ")).mid(5).toUInt()) : 0;
    }
};

} // namespace boothtest
