// Arbitrary bytes as a background-removal reply archive: decoded into its
// mask or refused with a reason; never a crash.
#include "screens/arfactory/removebg/RemoveBGOutputMasks.h"

#include "imageprocessing/vimage/IImage.h"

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
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QString failure;
    const std::shared_ptr<vimage::IImage> mask = DecodeReplyMask(reply, failure);
    if (!mask && failure.isEmpty())
        __builtin_trap();
    if (mask)
        (void)(mask->Width() * mask->Height());
    return 0;
}
