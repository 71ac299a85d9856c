#pragma once

class QString;

// Logs an error the user must see: the translated word "ERROR", ": " and the
// message translated in the error context, its "%s" placeholder replaced by
// the argument (read as UTF-8; null inserts nothing). "ERROR" is translated
// at the first call and kept for the rest of the run, like
// LogTranslatedError does.
void LogErrorWithArg(const QString& message, const char* argument);

// Logs an untranslated line: Qt's lowest "%1".."%99" placeholder of the
// message is replaced by the argument (UTF-8; null inserts nothing).
void LogWithArg(const QString& message, bool showToUser, const char* argument);
