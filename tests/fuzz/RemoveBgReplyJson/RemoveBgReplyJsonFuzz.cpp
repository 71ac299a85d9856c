// Arbitrary bytes as a background-removal service reply body, read as an
// account reply and as an error reply; never a crash, and the error keeps
// the HTTP code it was given.
#include "screens/arfactory/removebg/RemoveBGTypes.h"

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
    const RemoveBGAccountInfo info = removeBG::ParseAccountJson(body);
    (void)(info.total + info.payg + info.subscription + info.freeCalls + (info.enterprise ? 1 : 0));
    const RemoveBGError error = removeBG::ParseErrorJson(body, 402);
    if (error.code != 402)
        __builtin_trap();
    (void)(error.title.size() + error.detail.size());
    return 0;
}
