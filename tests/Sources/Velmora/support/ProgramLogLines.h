#pragma once

#include <QStringList>

namespace velmoratest {

// The program's log file, line by line, without each line's time, thread
// and kind: what the whole-program runs compare.
QStringList ProgramLogLines();

} // namespace velmoratest
