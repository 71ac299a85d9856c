// Arbitrary bytes as the print service's materials reply and as a model
// upload reply: lookups of every stored name find their own entry, and a
// read model info holds no error; never a crash.
#include "Module/Print/Records/MatMaterialCatalogue.h"
#include "Module/Print/Records/MatModelInfo.h"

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

    MatMaterialCatalogue catalogue;
    catalogue.FromReply(body);
    for (const auto& material : catalogue.Materials()) {
        if (FindMaterial(catalogue, material.first) != &material.second)
            __builtin_trap();
        for (const auto& finish : material.second.finishes) {
            if (FindFinish(catalogue, material.first, finish.first) != &finish.second)
                __builtin_trap();
        }
    }

    MatModelInfo info;
    if (info.FromReply(body) && info.errorCode != -1)
        __builtin_trap();
    return 0;
}
