#pragma once

#include <QString>
#include <QStringList>

// The translated error "ERROR: <message>" with its printf-style placeholders
// ("%d", "%s") filled in order from args after translation.
void LogFileStreamError(const char* message, const QStringList& args = {});
// An ordinary log line with its placeholders filled the same way.
void LogFileStreamLine(const char* message, const QStringList& args = {});
