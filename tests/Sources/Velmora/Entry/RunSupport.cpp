/*
 * Drives the running program from inside its own event loop. A walk arms a polling timer for one
 * step; the timer performs the step and arms the next, and SIGTERM ends the run after the last
 * step or when one is overdue. Clicks and file choices are queued rather than made at once, so a
 * modal window they open does not hold the walk. The two classes change process-wide state,
 * standard error and DISPLAY, so a desktop must be set up before the application object connects
 * to a display.
 */
#include "tests/Sources/Velmora/Entry/RunSupport.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "formats/importedmodel/ImportedModelSession.h"
#include "formats/session/file/MeshSessionFile.h"
#include "tests/support/TriangleMesh.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QColor>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

namespace runsupport {

bool UsePlatform(const char* platform)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // Qt reads this variable when the application object is built, so a later call changes
    // nothing.
    qputenv("QT_QPA_PLATFORM", platform);
    return true;
}

bool ShootScreen(const QString& file)
{
    QDir().mkpath(QFileInfo(file).path());
    // With an old picture gone, the existence check below can only find one taken by this call.
    QFile::remove(file);
    const std::string command = "import -display '" + qEnvironmentVariable("DISPLAY").toStdString() +
                                "' -window root '" + file.toStdString() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && QFileInfo::exists(file);
}

QWidget* MainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("Revidovuz") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

bool MainWindowReady()
{
    QWidget* main = MainWindow();
    return main && main->windowHandle() && main->windowHandle()->isExposed() && !QApplication::activeModalWidget() &&
           LogLines().contains(QStringLiteral("<<- Revidovuz | Ready"));
}

void When(std::function<bool()> ready, const char* step, std::function<void()> next, int ceilingMs)
{
    auto* poll = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [=] {
        const bool done = ready();
        if (!done && clock->elapsed() < ceilingMs)
            return;
        // Stopped before next runs: next may enter a modal loop, where a live timer would fire
        // again and repeat the step.
        poll->stop();
        poll->deleteLater();
        if (!done) {
            const QStringList lines = LogLines();
            // The last 40 lines: of 100 the excerpt starts at index 60, of 12 at index 0.
            ADD_FAILURE() << "never came: " << step << "; the log ends:\n"
                          << lines.mid(std::max(0, lines.size() - 40)).join(QLatin1Char('\n')).toStdString();
            std::raise(SIGTERM);
            return;
        }
        next();
    });
    poll->start(100);
}

std::function<bool()> Pause(int milliseconds)
{
    // The clock is shared because std::function copies its callable: all copies must count from
    // the same first call. It is never restarted, so a pause that has passed stays passed.
    auto clock = std::make_shared<QElapsedTimer>();
    return [clock, milliseconds] {
        if (!clock->isValid())
            clock->start();
        return clock->elapsed() >= milliseconds;
    };
}

void Walk(std::shared_ptr<std::vector<Step>> steps, int ceilingMs, size_t at)
{
    // With three steps, at runs 0, 1, 2 and ends here at 3; an empty list ends at once.
    if (at == steps->size()) {
        std::raise(SIGTERM);
        return;
    }
    When((*steps)[at].ready, (*steps)[at].name, [steps, ceilingMs, at] {
        (*steps)[at].act();
        // Reached only when act returns, so an act that blocks in a modal window delays the next
        // step's polling and its ceiling.
        Walk(steps, ceilingMs, at + 1);
    }, ceilingMs);
}

void ClickLater(QAbstractButton* button)
{
    // Becomes null if the button is destroyed before the queued click runs.
    QPointer<QAbstractButton> guarded(button);
    QTimer::singleShot(0, [guarded] {
        if (guarded)
            guarded->click();
    });
}

bool WriteSavedModel(const QString& path)
{
    orbsession::OrbImportedModelSession session;
    session.SetImportedMesh(velmoratest::TriangleMesh());
    session.SetWorkingMesh(velmoratest::TriangleMesh());
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(QColor(90, 140, 200));
    session.SetPreview(picture);
    session.sku = "K-17";
    ImportedMeshSessionFile file;
    // The chain stops at the first failure, and a failed Close also counts as not saved.
    return QDir().mkpath(QFileInfo(path).path()) && file.Create(path, 5) && session.SaveSession(&file) && file.Close();
}

bool ChooseFileIn(QWidget* window, const QString& path)
{
    auto* dialog = qobject_cast<QFileDialog*>(window);
    if (!dialog)
        return false;
    // The whole path typed into the name field, as a user may type it: a
    // name picked in the listing is cleared when the folder's listing
    // arrives later.
    QPointer<QFileDialog> guarded(dialog);
    QTimer::singleShot(0, [guarded, path] {
        if (!guarded)
            return;
        if (auto* name = guarded->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QFileInfo(path).absoluteFilePath());
        // accept is protected in QFileDialog but public in QDialog; being virtual, the call still
        // runs the file dialog's own version.
        static_cast<QDialog*>(guarded.data())->accept();
    });
    return true;
}

StderrCapture::StderrCapture(const QString& file)
    : m_file(file)
{
    QDir().mkpath(QFileInfo(file).path());
    // Text buffered earlier must go to the old target, not into the capture.
    std::fflush(stderr);
    std::cerr.flush();
    const int target = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // m_saved stays -1, so Stop has nothing to restore.
    if (target < 0)
        return;
    m_saved = ::dup(2);
    ::dup2(target, 2);
    ::close(target);
}

StderrCapture::~StderrCapture()
{
    Stop();
}

QString StderrCapture::Stop()
{
    if (m_saved >= 0) {
        std::fflush(stderr);
        std::cerr.flush();
        ::dup2(m_saved, 2);
        ::close(m_saved);
        // Marks the capture as ended: the destructor's Stop after an explicit one leaves
        // descriptor 2 alone.
        m_saved = -1;
    }
    QFile file(m_file);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

FramedDesktop::FramedDesktop(const char* screen)
{
    // With -displayfd 1 the server picks a free display number itself and writes it to its
    // standard output.
    m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QString::fromLatin1(screen),
                                          QStringLiteral("+extension"), QStringLiteral("GLX"),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_xvfb.waitForStarted(30000))
        return;
    QByteArray number;
    // The number may come in pieces, "10" then "7\n": only the newline shows it is whole.
    while (!number.contains('\n') && m_xvfb.waitForReadyRead(30000))
        number += m_xvfb.readAllStandardOutput();
    if (number.trimmed().isEmpty())
        return;
    m_previous = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":" + number.trimmed());
    // Openbox runs its start-up command once it manages the screen.
    const QString ready = QDir::homePath() + QStringLiteral("/wm-ready");
    // A marker left by an earlier run would pass for this manager's.
    QFile::remove(ready);
    m_wm.start(QStringLiteral("openbox"), {QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
    if (!m_wm.waitForStarted(30000))
        return;
    // At most 600 waits of 100 ms, one minute.
    for (int i = 0; i < 600 && !QFileInfo::exists(ready); ++i)
        QThread::msleep(100);
    m_ready = QFileInfo::exists(ready);
}

FramedDesktop::~FramedDesktop()
{
    // The manager goes first, as it is a client of the server.
    for (QProcess* process : {&m_wm, &m_xvfb}) {
        process->terminate();
        process->waitForFinished(30000);
    }
    if (!m_previous.isNull())
        qputenv("DISPLAY", m_previous);
}

} // namespace runsupport
