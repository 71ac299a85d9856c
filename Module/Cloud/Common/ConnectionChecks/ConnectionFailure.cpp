/*
 * Turns the outcome of a cloud request into one of a few failure kinds, and a kind into the
 * sentence the operator reads. The status overload settles an empty status itself and passes the
 * rest to the overload for code and error, so both follow one table.
 */
#include "Module/Cloud/Common/ConnectionChecks/ConnectionFailure.h"

#include "Module/Cloud/Common/VexaNetworkStatus.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QNetworkReply>

namespace NetworkCheck {

ConnectionFailure FailureOf(int httpCode, int networkError)
{
    // Any HTTP code means that the server answered: a 503 gives None, whatever the network error
    // says.
    if (httpCode != 0)
        return ConnectionFailure::None;
    switch (networkError) {
    case QNetworkReply::HostNotFoundError:
        return ConnectionFailure::HostNotFound;
    case QNetworkReply::TimeoutError:
        return ConnectionFailure::NoAnswer;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return ConnectionFailure::NoConnection;
    default:
        // TLS and proxy failures have messages of their own.
        return ConnectionFailure::None;
    }
}

ConnectionFailure FailureOf(const VexaNetworkStatus& status)
{
    // Decided before the table, which sees only a code and an error and cannot tell an empty
    // status.
    if (status.IsEmpty())
        return ConnectionFailure::NoAnswer;
    return FailureOf(status.HttpCode(), status.NetworkError());
}

QString FailureText(ConnectionFailure failure)
{
    switch (failure) {
    case ConnectionFailure::NoConnection:
        return TranslatorMessage::Tr(QStringLiteral("#CloudNotReached"));
    case ConnectionFailure::HostNotFound:
        return TranslatorMessage::Tr(QStringLiteral("#CloudHostNotFound"));
    case ConnectionFailure::NoAnswer:
        return TranslatorMessage::Tr(QStringLiteral("#CloudNoAnswer"));
    case ConnectionFailure::None:
        break;
    }
    return QString();
}

} // namespace NetworkCheck
