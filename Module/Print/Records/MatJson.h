#pragma once

// What every body exchanged with the 3D-print service shares: lenient value
// conversion with its defaults and diagnostic lines, the currency and unit
// codes, the service's error objects and compact writing.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The service's currencies; on the wire "EUR", "USD", "JPY", "GBP", "SGD".
// A value outside 0 to 4 can be held and is written as "".
enum class MatCurrency : int { EUR = 0, USD = 1, JPY = 2, GBP = 3, SGD = 4 };

// Units of an uploaded model file; on the wire "mm" or "inch".
enum class FileUnits : int { Mm = 0, Inch = 1 };

// One diagnostic line on the toolkit's debug output, without a source
// location; these lines never reach the log hub.
void MatDiagnostic(const char* line);

// Conversions never fail: a mismatch gives the default and one diagnostic
// line. JsonToInt writes its line only for an undefined value; null, texts,
// flags, objects and arrays give 0 in silence, as the service relies on.
QString JsonToString(const QJsonValue& value);
double JsonToDouble(const QJsonValue& value);
int JsonToInt(const QJsonValue& value);
bool JsonToBool(const QJsonValue& value);
QJsonObject JsonToObject(const QJsonValue& value);
QJsonArray JsonToArray(const QJsonValue& value);

// An integer key looked up the way the readers do, through the writable
// index operator: a missing key arrives as null, so it reads 0 in silence.
int JsonIntAt(const QJsonObject& object, const QString& key);

QString CurrencyToText(MatCurrency currency);
// Exact comparison; anything but the five codes gives USD.
MatCurrency CurrencyFromText(const QString& text);
QString UnitsToText(FileUnits units);
// Inch only for exactly "inch"; everything else is mm.
FileUnits UnitsFromText(const QString& text);

// When the value is an error object (JSON type object, nothing else),
// copies its "message" and "code" and answers true. Without "code" the code
// is 0, not -1.
bool ReadErrorObject(const QJsonValue& value, QString& message, int& code);

// Parses a reply body; false for an empty or malformed body and for a
// top level that is not an object.
bool ParseReplyObject(const QByteArray& body, QJsonObject& object);

// The object as a compact document; Qt writes every object's keys sorted.
QByteArray WriteCompact(const QJsonObject& object);
