#pragma once

#include <QString>
#include <QStringList>

namespace velmoratest {

// The data folder of the suite (XDG_DATA_HOME points into a fresh temporary
// folder for the whole run, so settings and key files never touch the
// user's own).
QString SuiteDataHome();

// Every log hub line since the last call, oldest first.
QStringList TakeLogLines();
// The same lines, kept for the next call (any thread).
QStringList PeekLogLines();

} // namespace velmoratest
