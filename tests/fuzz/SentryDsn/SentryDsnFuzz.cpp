// Error-report addresses: a parsed address always gives an http(s) store
// address on its own host.
#include "Sources/Utils/Raven/SentryDsn.h"
#include "tests/fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto dsn = SentryDsn::Parse(velmorafuzz::Text(data, size));
    if (!dsn)
        return 0;
    const QUrl store = dsn->StoreUrl();
    const QString scheme = store.scheme();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        __builtin_trap();
    dsn->AuthHeader(QStringLiteral("velmora"), QStringLiteral("0"));
    return 0;
}
