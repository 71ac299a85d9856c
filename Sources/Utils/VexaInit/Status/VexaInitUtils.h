#pragma once

#include <QJsonObject>
#include <QString>

// Where a start-up status is reported: the log, the error-event client and
// the user. The program reports through the real ones; a test installs its
// own to see all three.
class IStatusReportSink
{
public:
    virtual ~IStatusReportSink() = default;
    // An ordinary line of the log hub.
    virtual void Log(const QString& text) = 0;
    virtual void SendEvent(int level, const QString& culprit, const QString& message, const QJsonObject& extra) = 0;
    // A modal message box with the application title and the text
    // (translated when it is a "#" key); returns when it is closed.
    virtual void ShowMessage(const QString& textKey) = 0;
};

namespace VexaInitUtils {

// The event message and the JSON key of the extra data of a status event.
inline const char* const kEventMessage = "Vexa Initialization Failed";
inline const char* const kExtraKey = "ErrorMessage";

// Maps the status to its key (StartupStatus::Key). A status without a key
// does nothing; otherwise the key is logged, an error event is sent and the
// key is shown in a message box, in this order. GUI thread.
void processStatus(int status);
// The same through the given sink.
void processStatus(int status, IStatusReportSink& sink);

// The culprit of the status events.
QString EventCulprit();

// The program's sink: the log hub, Raven::SendEvent and a VexaMessageBox
// with an empty title run through ExecMessageBox.
IStatusReportSink& ProgramSink();
// Replaces the sink processStatus(int) reports to (tests); null restores
// the program's sink. Not owned.
void SetSink(IStatusReportSink* sink);

} // namespace VexaInitUtils
