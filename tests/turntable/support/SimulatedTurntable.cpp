/*
 * Runs the external processes behind the serial tests: socat joins two pseudo terminals, and a
 * Python script plays the turntable on one of them. Constructors do not throw; they wait for a
 * sign of life and record it for IsReady. The simulator writes its transcript and angle into the
 * pair's temporary folder, and the accessors read those files afresh on each call. The pair must
 * therefore outlive its simulator.
 */
#include "tests/turntable/support/SimulatedTurntable.h"

#include "turntable/serialport/Communicators.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace turntabletest {

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of zero.
bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // Queued calls and process notifications for this thread are delivered here; merely
        // sleeping would leave many conditions false for good. The short sleep after it keeps the
        // loop from spinning when no events are pending.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

namespace {

// A crashed test runs no destructor: its socat and simulator would live on,
// holding the test runner's output pipe open, and the whole run would wait
// for them. Started through setpriv, they die with the test.
void StartTiedToThisProcess(QProcess& process, const QString& program, const QStringList& arguments)
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        // Without setpriv the program still runs, but it is no longer tied to the life of the
        // test.
        process.start(program, arguments);
        return;
    }
    // setpriv replaces itself with the program, so the QProcess still refers to the program and
    // kill() or terminate() reaches it directly.
    process.start(setpriv, QStringList{QStringLiteral("--pdeathsig"), QStringLiteral("KILL"), program} + arguments);
}

} // namespace

// Defined here so that the header needs no QTemporaryDir. The folder is removed with this object;
// as m_folder is declared before m_socat, that happens after the process object is gone.
struct PtyPair::TempFolder {
    QTemporaryDir dir;
};

PtyPair::PtyPair() : m_folder(std::make_unique<TempFolder>()), m_socat(std::make_unique<QProcess>())
{
    const QString app = m_folder->dir.filePath("tt-app");
    const QString dev = m_folder->dir.filePath("tt-dev");
    m_socat->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // wait-slave: socat lets go of the device end, so a simulator that hangs
    // up ends the pair and the studio's side sees the line drop.
    StartTiedToThisProcess(*m_socat, QStringLiteral("socat"),
                           {"pty,raw,echo=0,link=" + app, "pty,raw,echo=0,wait-slave,link=" + dev});
    // A started process is not enough, as socat creates the links a little later.
    // QFileInfo::exists follows a link, so both terminals must be there as well.
    m_ready = m_socat->waitForStarted(5000) &&
              WaitFor([&] { return QFileInfo::exists(app) && QFileInfo::exists(dev); }, 10000);
}

PtyPair::~PtyPair()
{
    KillSocat();
}

void PtyPair::KillSocat()
{
    // Makes a second call harmless: the destructor calls this again after a test has already cut
    // the line.
    if (m_socat->state() != QProcess::NotRunning) {
        m_socat->kill();
        m_socat->waitForFinished(5000);
    }
}

std::string PtyPair::AppPort() const
{
    return m_folder->dir.filePath("tt-app").toStdString();
}

std::string PtyPair::DevicePort() const
{
    return m_folder->dir.filePath("tt-dev").toStdString();
}

QString PtyPair::Folder() const
{
    return m_folder->dir.path();
}

SimulatedTurntable::SimulatedTurntable(const PtyPair& pair, const QStringList& options)
    : m_process(std::make_unique<QProcess>())
{
    m_transcript = pair.Folder() + "/transcript.jsonl";
    m_angleFile = pair.Folder() + "/angle.txt";
    // The script and interpreter macros must be string literals set by the build. The caller's
    // options come last, after the fixed arguments.
    QStringList arguments{QStringLiteral(TURNTABLE_SIM_SCRIPT), QString::fromStdString(pair.DevicePort()),
                          "--transcript", m_transcript, "--angle-file", m_angleFile};
    arguments += options;
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    StartTiedToThisProcess(*m_process, QStringLiteral(TURNTABLE_SIM_PYTHON), arguments);
    // Waits for a line of output or for the process to end, so a script that fails at once does
    // not cost the full timeout. In that case readLine gives no "ready" and the flag stays false.
    m_ready = m_process->waitForStarted(5000) &&
              WaitFor([&] { return m_process->canReadLine() || m_process->state() == QProcess::NotRunning; }) &&
              m_process->readLine().startsWith("ready");
}

SimulatedTurntable::~SimulatedTurntable()
{
    if (m_process->state() != QProcess::NotRunning) {
        // Asks politely first and kills after three seconds. If terminate worked, the last wait
        // returns at once.
        m_process->terminate();
        if (!m_process->waitForFinished(3000))
            m_process->kill();
        m_process->waitForFinished(3000);
    }
}

QStringList SimulatedTurntable::ReceivedChunks() const
{
    return Entries(QStringLiteral("in"));
}

QString SimulatedTurntable::Sent() const
{
    return Entries(QStringLiteral("out")).join(QString());
}

QStringList SimulatedTurntable::Entries(const QString& field) const
{
    QStringList chunks;
    QFile file(m_transcript);
    if (!file.open(QIODevice::ReadOnly))
        return chunks;
    while (!file.atEnd()) {
        // A line that is still being written does not parse, gives an empty object and is skipped.
        // The next call reads the file from the start and picks it up whole.
        const auto entry = QJsonDocument::fromJson(file.readLine()).object();
        const QString in = entry.value(field).toString();
        if (!in.isEmpty())
            chunks << in;
    }
    return chunks;
}

QString SimulatedTurntable::Received() const
{
    return ReceivedChunks().join(QString());
}

double SimulatedTurntable::Angle() const
{
    // A missing file and unreadable text both give 0.0, which a caller cannot tell from a real
    // angle of zero. A text of "12.5 300" gives 12.5.
    QFile file(m_angleFile);
    if (!file.open(QIODevice::ReadOnly))
        return 0.0;
    // "<angle> <when>": the first number is the angle.
    return QString::fromLatin1(file.readAll()).simplified().section(QLatin1Char(' '), 0, 0).toDouble();
}

ScopedPortList::ScopedPortList(std::vector<vserialport::IDeviceCommunicator::ConnectionInfo> ports)
{
    // The lambda holds its own copy of the list, so the provider does not depend on this object's
    // memory.
    vserialport::SetSerialInterfaceProvider([ports] { return ports; });
}

ScopedPortList::~ScopedPortList()
{
    // Clears the provider rather than bringing back an earlier one, so nested lists would not
    // restore the outer one.
    vserialport::SetSerialInterfaceProvider(nullptr);
}

} // namespace turntabletest
