#pragma once

#include "Sources/Utils/BiVector/BiString.h"

class QString;

// Logs an error the user must see: the translated word "ERROR", ": " and the
// message translated in the error context with its placeholder replaced by
// the argument. The placeholder is "%1"; a message without one uses the
// printf-style "%s" that the catalogue keys carry. The argument is read as
// UTF-8 (plain ASCII reads the same); an empty argument gives an empty text.
void LogErrorWithArg(const QString& message, const BiString& argument);
