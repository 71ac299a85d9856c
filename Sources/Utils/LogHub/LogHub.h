#pragma once

class QString;

// The process-wide fan-out of log lines and progress reports. Any thread may
// report; every registered listener is called synchronously on the caller's
// thread, in registration order, before the call returns. The hub stores
// nothing but the listeners, takes no lock while reporting and does no I/O:
// listeners do their own locking and hand work to other threads themselves.
// Listeners cannot be removed; one registered twice is called twice.
namespace LogHub {

// text: one line without time stamp or line end; error: the user must see it.
using LogListener = void (*)(const QString& text, bool error);
// fraction: 0..1; text: a "#" translation key, plain text, or null to clear.
using ProgressListener = void (*)(float fraction, const char* text);

void Log(const QString& text, bool error);
// text is UTF-8; a null pointer logs an empty line.
void LogCString(const char* text, bool error);
// The fraction is passed on unchanged.
void Progress(float fraction, const char* text);
// Reports percent / 100 clamped to 0..1; always returns true.
bool ProgressPercent(int percent, const char* text);

// Safe from any thread, also from inside a listener; a listener added while a
// report is being handed out first receives the next report. Null is ignored.
void AddLogListener(LogListener listener);
void AddProgressListener(ProgressListener listener);

// While disabled, log lines reach no listener; progress is not affected.
void Disable();
void Enable();

} // namespace LogHub
