#pragma once

class QString;

// Logs an error the user must see: the translated word "ERROR", ": " and the
// message translated in the error context, with the error flag set. "ERROR"
// is translated once, at the first call, and kept for the rest of the run.
void LogTranslatedError(const QString& message);
