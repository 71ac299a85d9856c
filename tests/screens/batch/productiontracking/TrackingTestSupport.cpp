#include "tests/screens/batch/productiontracking/TrackingTestSupport.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "screens/batch/productiontracking/ProductionTrackingSettings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <mutex>

namespace trackingtest {

namespace {

std::mutex g_logMutex;
QStringList g_log;

void Listen(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.append(text);
}

void EnsureListening()
{
    static const bool added = [] {
        LogHub::AddLogListener(&Listen);
        return true;
    }();
    (void)added;
}

} // namespace

void StoreSettings(bool on, int startMethod, const QString& startUrl, const QString& startJson, int saveMethod,
                   const QString& saveUrl, const QString& saveJson)
{
    // The settings file lives in the data folder.
    QDir().mkpath(FixedDataPaths::DataRoot());
    ProductionTrackingSettings settings;
    settings.SetTrackingOn(on);
    settings.SetStartMethod(startMethod);
    settings.SetStartUrl(startUrl);
    settings.SetStartJson(startJson);
    settings.SetSaveMethod(saveMethod);
    settings.SetSaveUrl(saveUrl);
    settings.SetSaveJson(saveJson);
    settings.Save();
}

void StoreTrackingRoad(bool on, const velmoratest::LoopbackWebServer& server)
{
    const QString body = QStringLiteral(R"({"sku":"{sku}"})");
    StoreSettings(on, 1, server.Url(QStringLiteral("/start")), body, 1, server.Url(QStringLiteral("/save")), body);
}

QStringList LogLines()
{
    EnsureListening();
    std::lock_guard<std::mutex> lock(g_logMutex);
    return g_log;
}

bool LogHas(const QString& line)
{
    return LogLines().contains(line);
}

void ClearLog()
{
    EnsureListening();
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.clear();
}

QString ReadEventsLog(const QString& folder)
{
    QString text;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

bool StripTimes(const QString& text, QString* stripped)
{
    // An entry begins the text or follows a line feed; the empty line after
    // a finished entry is no entry.
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\t"));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.isEmpty())
            continue;
        if (!time.match(line).hasMatch())
            return false;
        line.remove(0, 9);
    }
    *stripped = lines.join(QLatin1Char('\n'));
    return true;
}

} // namespace trackingtest
