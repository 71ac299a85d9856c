/*
 * Sends each problem line to Qt's debug stream; the overload with a code appends it in decimal.
 */
#include "Sources/Utils/SharedMemory/Diagnostics.h"

#include <QDebug>
#include <QString>

namespace sharedmemory {

void Report(const std::string& line)
{
    qDebug().noquote() << QString::fromStdString(line);
}

void Report(const std::string& text, long code)
{
    Report(text + std::to_string(code));
}

} // namespace sharedmemory
