#pragma once

#include <QStringList>

namespace FileUtils {

// The names each running process is known by, read from /proc: its command
// name, the file name of its first argument and the file name of its
// executable, each once per process. Processes that end while they are read
// and entries that cannot be read are left out.
QStringList RunningProcessNames();

} // namespace FileUtils
