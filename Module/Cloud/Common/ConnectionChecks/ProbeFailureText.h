#pragma once

#include <QString>

class VexaNetworkStatus;

namespace NetworkCheck {

// The operator's sentence for a connection check of url that got no answer
// (status as the check left it), in the edition's language. Through a proxy
// it names the proxy as the part uploads do (Proxy::FailureMessage: its
// host and port, never its user or password), so that a proxy's refusal
// does not read as a machine without Internet; going direct it is
// "#ConnectionProblem". Any thread.
QString ProbeFailureText(const QString& url, const VexaNetworkStatus& status);

} // namespace NetworkCheck
