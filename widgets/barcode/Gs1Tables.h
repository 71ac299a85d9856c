#pragma once

#include <QString>

#include <map>

// The fixed GS1 tables a scanned element string is read with. They are
// built before main runs and only read afterwards; every lookup is an exact
// key match.
namespace gs1 {

// A row of the application-identifier table.
struct ApplicationIdentifier
{
    int id = 0;       // 1 based, in the table's fixed order
    QString ai;       // two to four digits
    QString pattern;  // the AI and one capture group per data field (QRegExp)
};

// The symbology identifiers that announce GS1 data ("]C1", "]e0", ...);
// the value is unused.
const std::map<QString, int>& Gs1SymbologyIdentifierTable();
// Two-digit AI prefixes whose element strings have a fixed length (AI
// included).
const std::map<QString, int>& Gs1PredefinedLengthTable();
// AI text to its row.
const std::map<QString, ApplicationIdentifier>& Gs1ApplicationIdentifierTable();

// Longest key of the symbology and application-identifier tables.
int LongestSymbologyIdentifier();
int LongestApplicationIdentifier();

// The ids the scanned GTIN is taken from.
inline constexpr int kGtinId = 2;               // AI 01
inline constexpr int kContainedGtinId = 3;      // AI 02
inline constexpr int kItipId = 132;             // AI 8006

} // namespace gs1
