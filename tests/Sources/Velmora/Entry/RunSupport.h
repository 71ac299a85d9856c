#pragma once

#include "tests/Sources/Velmora/support/ProgramLogLines.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QWidget;

// What the whole-program runs of this folder share: the log they read, the
// platform they start on, a desktop with a window manager and pictures of
// the screen.
namespace runsupport {

// The log file's lines without time, thread and kind.
inline QStringList LogLines()
{
    return velmoratest::ProgramLogLines();
}

// OpenGL needs an X server, with the xcb platform and with offscreen alike;
// false without one.
bool UsePlatform(const char* platform);

// The root window as the X server shows it, window manager's frames
// included, saved as file.
bool ShootScreen(const QString& file);

// The program's main window once it shows, or null.
QWidget* MainWindow();

// The main window is on the screen, no box is open over it and it has
// enabled its buttons, which it does a while after it first shows: a
// click before that does nothing, as it does for a user.
bool MainWindowReady();

// Polls the event loop until ready holds, then runs next. A step that has
// not come within ceilingMs is reported with the log's end and the program
// asked to end: the ceiling only bounds a hang.
void When(std::function<bool()> ready, const char* step, std::function<void()> next, int ceilingMs = 180000);

// Ready once the milliseconds have passed since it was first asked: time
// for a picture to be drawn before it is kept, never a check.
std::function<bool()> Pause(int milliseconds);

// One step of a walk: what it waits for, then what the user does.
struct Step
{
    const char* name;
    std::function<bool()> ready;
    std::function<void()> act;
};

// Runs the steps in turn from the event loop, each within ceilingMs of the
// one before; the program is asked to end after the last.
void Walk(std::shared_ptr<std::vector<Step>> steps, int ceilingMs = 180000, size_t at = 0);

// Clicks the button from the event loop: a click that opens a modal window
// would otherwise hold the caller until that window closes.
void ClickLater(QAbstractButton* button);

// An imported model (one triangle, SKU "K-17") saved at path, as an earlier
// visit would have left it for the session browser.
bool WriteSavedModel(const QString& path);

// When window is a file dialog, picks path in it and accepts it; false for
// any other window.
bool ChooseFileIn(QWidget* window, const QString& path);

// Everything the process writes to its standard error (file descriptor 2)
// between construction and Stop(), whoever writes it, kept in file.
class StderrCapture
{
public:
    explicit StderrCapture(const QString& file);
    ~StderrCapture();
    // Ends the capture and answers what was written.
    QString Stop();

private:
    QString m_file;
    int m_saved = -1;
};

// A display of the test's own with a window manager on it: faults of frames,
// titles and placement show only where a manager frames windows, and the
// test command's shared display must stay without one.
class FramedDesktop
{
public:
    // screen: the X server's screen, "<width>x<height>x<depth>".
    explicit FramedDesktop(const char* screen = "1920x1080x24");
    ~FramedDesktop();
    bool Ready() const { return m_ready; }

private:
    QProcess m_xvfb;
    QProcess m_wm;
    QByteArray m_previous;
    bool m_ready = false;
};

} // namespace runsupport
