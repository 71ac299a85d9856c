// Addresses and error texts from cloud replies: judged, and cut to what may
// be shown, whatever bytes they hold. What is shown never keeps a query.
#include "Module/Cloud/Common/TransferLinks.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    cloudlinks::IsUsableLink(text);
    const QString loggable = cloudlinks::LoggableLink(text);
    if (loggable.contains(QLatin1Char('?')))
        std::abort();
    cloudlinks::WithoutLinkSecrets(text, QUrl(text));
    return 0;
}
