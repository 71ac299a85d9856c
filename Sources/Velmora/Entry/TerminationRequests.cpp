/*
 * Turns SIGTERM and SIGINT into an orderly quit through a pipe: the handler writes the signal
 * number as one byte, and a notifier on the GUI thread drains the pipe and acts on the number. The
 * pipe must exist before a watcher is attached, because the notifier is built on its read end. The
 * shared request flag is set when the request is acted on, not when the signal arrives; it arms
 * the event filter and answers Requested.
 */
#include "Sources/Velmora/Entry/TerminationRequests.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
bool g_installed = false;
std::atomic<bool> g_requested{false};

extern "C" void OnTerminationSignal(int signalNumber)
{
    // write can change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (g_pipe[1] >= 0)
        static_cast<void>(::write(g_pipe[1], &byte, 1));
    errno = savedErrno;
}

void RejectDialogLater(QDialog* dialog)
{
    // Queued so that a dialog caught in its show event first enters its modal loop, which the
    // rejection then ends.
    QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
}

// Lives on the GUI thread while attached.
class Watcher : public QObject
{
public:
    explicit Watcher(QApplication& application)
        : m_notifier(g_pipe[0], QSocketNotifier::Read)
    {
        application.installEventFilter(this);
        QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { Drain(); });
    }

    ~Watcher() override
    {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeEventFilter(this);
    }

    static void Act(int signalNumber)
    {
        g_requested.store(true);
        LogHub::Log(QStringLiteral("Termination requested (signal %1)").arg(signalNumber), false);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (auto* dialog = qobject_cast<QDialog*>(window))
                RejectDialogLater(dialog);
            else
                window->close();
        }
        // Comes last and ends the event loop even if a window refused to close.
        QCoreApplication::quit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && g_requested.load()) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow())
                RejectDialogLater(dialog);
        }
        return false;
    }

private:
    void Drain()
    {
        unsigned char byte = 0;
        int last = 0;
        // Signals waiting together collapse into one action with the newest number: bytes 15 then
        // 2 give Act(2). The read end does not block, so an empty pipe ends the loop.
        while (::read(g_pipe[0], &byte, 1) == 1)
            last = byte;
        if (last != 0)
            Act(last);
    }

    QSocketNotifier m_notifier;
};

// Becomes null when the watcher is deleted, so a second Detach does nothing and Attach can work
// again.
QPointer<Watcher> g_watcher;

} // namespace

namespace TerminationRequests {

bool InstallSignalHandlers()
{
    if (g_installed)
        return true;
    // Without O_NONBLOCK a full pipe would hang the signal handler, and Drain would block the GUI
    // thread.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return false;
    }
    g_requested.store(false);
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    g_installed = true;
    return true;
}

void Attach(QApplication& application)
{
    if (g_watcher || g_pipe[0] < 0)
        return;
    g_watcher = new Watcher(application);
}

void Detach()
{
    delete g_watcher.data();
}

bool Requested()
{
    return g_requested.load();
}

void Request(int signalNumber)
{
    Watcher::Act(signalNumber);
}

} // namespace TerminationRequests
