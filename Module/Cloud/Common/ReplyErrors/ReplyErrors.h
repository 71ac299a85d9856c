#pragma once

#include "Module/Cloud/Common/OrbError.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"

#include <QByteArray>

// The few ways every cloud step turns an outcome into the error it shows or
// reports. Stateless; any thread.
namespace cloud {

// A request did not end well: the JSON:API error of the (inflated) body,
// else the status's reason as message and title (the title the proxy's
// sentence, Proxy::FailureMessage, when the proxy stopped the request);
// the error's own code wins over the HTTP code.
orbqApi::OrbError MakeErrorFromReply(const QByteArray& body, const VexaNetworkStatus& status);
// The last error a cloud service keeps after a failed request: the JSON:API
// error of the (inflated) body unchanged, else the status's reason as
// message and title (named as MakeErrorFromReply names a proxy's failure)
// with its HTTP code and network error (a time-out for
// a request that got nothing before its limit). The upload, mail and
// account services all record failures through this one rule.
orbqApi::OrbError MakeLastError(const QByteArray& body, const VexaNetworkStatus& status);
// A model whose status is "failed": "data"/"attributes"/"error" of the
// body as message and title, the HTTP code as code.
orbqApi::OrbError MakeFailedModelError(const QByteArray& body, const VexaNetworkStatus& status);
// The checking step ended while the model is still pending.
orbqApi::OrbError MakePendingError();
// Invalid inputs, or a checker out of attempts: the common "Error" phrase.
orbqApi::OrbError MakeGenericError();
// The inflated body as UTF-8 text, as message and title.
orbqApi::OrbError MakeReplyTextError(const QByteArray& body);

} // namespace cloud
