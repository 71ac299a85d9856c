#pragma once

class QApplication;

// SIGTERM and SIGINT are the user's (or the session's) request to quit: the
// program then leaves the way it does when its main window is closed. The
// signal handler only writes to a pipe; the GUI thread reads it, rejects
// every open dialog (so modal loops end), closes the windows and quits the
// event loop. Dialogs that open after a request are rejected as they show,
// so start-up runs to its end without waiting for anybody, and main skips
// the event loop when the request came before it.
namespace TerminationRequests {

// Installs the handlers for the rest of the process; signals that arrive
// before Attach are kept until then. Run it first in main. False when the
// pipe cannot be made.
bool InstallSignalHandlers();

// Starts watching on the GUI thread of this application object; undone by
// Detach, which must run before the object goes.
void Attach(QApplication& application);
void Detach();

// A request came (by signal or Request).
bool Requested();
// The same as receiving the signal; GUI thread.
void Request(int signalNumber);

} // namespace TerminationRequests
