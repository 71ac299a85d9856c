// Arbitrary bytes as a cloud API reply body: inflated when compressed (never
// beyond the cap), then read as an error document into the error record,
// whose texts are all then used, and read for a refused token; never a
// crash.
#include "Module/Cloud/Common/OrbError.h"
#include "Module/Cloud/Common/RefusedAuthorization.h"
#include "Module/Cloud/Common/ReplyInflater.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QtMessageHandler previous = qInstallMessageHandler(&Quiet);
    (void)previous;
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QByteArray inflated = cloud::UncompressReply(body);
    if (inflated.size() > cloud::kMaxInflatedReply && inflated != body)
        __builtin_trap();
    const orbqApi::OrbError error = orbqApi::DecodeReplyBody(body);
    (void)error.GetUserMessage();
    (void)error.ToString();
    (void)ServerErrorMessage(error.Code() % 13, error.ServerCode());
    (void)error.IsTotpRequired();
    (void)cloud::RefusesAuthorization(403, body);
    return 0;
}
