/*
 * Brackets a start-up step in the log by an object's lifetime, or by direct calls of the static
 * pair.
 */
#include "Sources/Utils/VexaInit/Status/StartupTrace.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QByteArray>

// Just the pointer is kept, so the text must outlive the object, as a string literal does.
StartupTrace::StartupTrace(const char* step)
    : m_step(step)
{
    Enter(m_step);
}

StartupTrace::~StartupTrace()
{
    Leave(m_step);
}

void StartupTrace::Enter(const char* step)
{
    LogHub::LogCString(QByteArray("->> VexaInitializer | ").append(step).constData(), false);
}

void StartupTrace::Leave(const char* step)
{
    LogHub::LogCString(QByteArray("<<- VexaInitializer | ").append(step).constData(), false);
}
