// A model status reply from arbitrary bytes (inflated when compressed): a
// status from the table or unknown, an error text or none; never a crash.
#include "Module/Cloud/Common/ModelStatus/ModelStatus.h"
#include "Module/Cloud/Common/ReplyErrors/ReplyErrors.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}),
                               true);
    (void)quiet;
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));
    static const auto table = cloud::model3dview::MakeModelStatusMap();
    const int status = static_cast<int>(cloud::model3dview::ParseModelStatus(table, body));
    if (status < 0 || status > 6)
        std::abort();
    cloud::MakeFailedModelError(body, VexaNetworkStatus(200, QStringLiteral("OK"), 0));
    cloud::MakeErrorFromReply(body, VexaNetworkStatus(404, QStringLiteral("Not Found"), 0));
    return 0;
}
