#pragma once

#include "screens/arfactory/removebg/RemoveBGTypes.h"

namespace removeBG {

// The error of a failed status: the service's own error when it answered
// with one, else code 0 and the status's reason, so a reply that never
// completed is not taken for code 200 ("no error").
RemoveBGError ErrorOfFailedStatus(const VexaNetworkStatus& status, const QByteArray& body);

} // namespace removeBG
