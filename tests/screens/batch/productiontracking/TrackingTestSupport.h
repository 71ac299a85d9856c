#pragma once

#include "tests/support/LoopbackWebServer.h"

#include <QString>
#include <QStringList>

class ProductionTrackingSettings;

// Helpers shared by the production-tracking suites: the user settings of a
// tracking road to a loopback production system, the log hub's lines, and
// the events log files.
namespace trackingtest {

// Tracking on or off, both requests POST to "/start" and "/save" of the
// server with the body {"sku":"{sku}"}.
void StoreTrackingRoad(bool on, const velmoratest::LoopbackWebServer& server);
// Sets the seven values at once.
void StoreSettings(bool on, int startMethod, const QString& startUrl, const QString& startJson, int saveMethod,
                   const QString& saveUrl, const QString& saveJson);

// Every log-hub line since the first call of any of these, oldest first.
QStringList LogLines();
bool LogHas(const QString& line);
void ClearLog();

// The text of every day file of the folder, in name order.
QString ReadEventsLog(const QString& folder);
// The text without the "hh:mm:ss<TAB>" that begins every entry; false when
// an entry does not begin so.
bool StripTimes(const QString& text, QString* stripped);

} // namespace trackingtest
