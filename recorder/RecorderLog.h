#pragma once

// Log lines of the recorder with one number or two values filled in.
// The translated error "ERROR: <message>" with its first %d filled in.
void LogTranslatedErrorArg(const char* message, int number);
void LogWithNumber(const char* message, int level, int number);
// A printf-style line at level 0; nothing for a null format.
void LogFormat(const char* format, const char* first, const char* second);
