#pragma once

#include "Module/Cloud/Common/VexaNetworkStatus.h"

#include <QString>

// Blocking reachability checks. Each runs a local event loop on the calling
// thread (which needs a Qt application object), so that thread's queued
// events are processed while it waits; requests go through Qt's application
// proxy.
class VexaNetworkManager
{
public:
    // GETs the URL up to `attempts` times (at least once). The first attempt
    // waits timeoutMs (1000 when 0 or less), each further one 1000 ms longer,
    // after a pause of 300 ms. Only an attempt that ended without a network
    // error and without success (it ran out of time) is repeated: any answer
    // carrying an error, HTTP error statuses included, ends the check. Logs
    // one line per attempt; status receives the last attempt's status.
    // Returns status.IsOk().
    static bool CheckConnection(const QString& url, VexaNetworkStatus& status, int timeoutMs, int attempts);
    // CheckConnection on the cloud API base address of the running edition
    // and staging mode.
    static bool CheckApiConnection(VexaNetworkStatus& status, int timeoutMs, int attempts);
    // CheckConnection on the outside probe site.
    static bool CheckSpecConnection(VexaNetworkStatus& status, int timeoutMs, int attempts);

    // The API base address for this build's edition and the current
    // "StagingMode" setting, read at each call.
    static QString ApiBaseUrl();
};
