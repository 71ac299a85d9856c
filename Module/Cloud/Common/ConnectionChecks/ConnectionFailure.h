#pragma once

#include <QString>

class VexaNetworkStatus;

// Why a request to the cloud got no HTTP answer, as the operator is told:
// the connection refused or broken, the server's name not found (no name
// server knows it), or no answer within the time limit. Stateless; any
// thread.
namespace NetworkCheck {

enum class ConnectionFailure
{
    None,         // an answer came, or a failure of another kind
    NoConnection, // refused, reset or closed before an answer
    HostNotFound, // the name did not resolve
    NoAnswer,     // connected (or trying) but nothing came in time
};

// By the HTTP code (0: no answer) and the QNetworkReply error; a request
// the caller's own time limit cut off carries QNetworkReply::TimeoutError.
ConnectionFailure FailureOf(int httpCode, int networkError);
// A status with nothing at all (the time limit ran out) is NoAnswer.
ConnectionFailure FailureOf(const VexaNetworkStatus& status);

// The translated sentence that names the failure (message context); empty
// for None.
QString FailureText(ConnectionFailure failure);

} // namespace NetworkCheck
