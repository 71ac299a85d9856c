/*
 * Reports a failed start-up status through a sink that reaches the log, the error-event client and
 * the user. The one-argument processStatus picks the sink, the installed one or else the
 * program's, and the other overload does the reporting.
 */
#include "Sources/Utils/VexaInit/Status/VexaInitUtils.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Raven/Raven.h"
#include "Sources/Utils/VexaInit/Status/StartupStatus.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <memory>

namespace {

class ProgramStatusSink : public IStatusReportSink
{
public:
    void Log(const QString& text) override { LogHub::Log(text, false); }

    void SendEvent(int level, const QString& culprit, const QString& message, const QJsonObject& extra) override
    {
        Raven::SendEvent(level, culprit, message, extra);
    }

    void ShowMessage(const QString& textKey) override
    {
        // An empty title makes the box show the application's name.
        auto box = std::make_unique<VexaMessageBox>(QString(), textKey);
        ExecMessageBox(box.get());
    }
};

IStatusReportSink* g_sink = nullptr; // GUI thread only

} // namespace

namespace VexaInitUtils {

QString EventCulprit()
{
    return Raven::Location("VexaInitUtils", "VexaInitUtils::processStatus", 73);
}

void processStatus(int status, IStatusReportSink& sink)
{
    const QString key = StartupStatus::Key(status);
    if (key.isEmpty())
        return;
    // The message box blocks until it is closed, so the log line and the event go out first and do
    // not wait for the user.
    sink.Log(key);
    QJsonObject extra;
    extra.insert(QLatin1String(kExtraKey), key);
    sink.SendEvent(3, EventCulprit(), QString::fromLatin1(kEventMessage), extra);
    sink.ShowMessage(key);
}

void processStatus(int status)
{
    // The sink is chosen anew on each call, so SetSink takes effect from the next report on.
    processStatus(status, g_sink ? *g_sink : ProgramSink());
}

IStatusReportSink& ProgramSink()
{
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    static ProgramStatusSink sink;
    return sink;
}

// The caller must keep the sink alive until another one, or null, is set.
void SetSink(IStatusReportSink* sink)
{
    g_sink = sink;
}

} // namespace VexaInitUtils
