// The record of the models failed uploads left in an account, as the
// studio reads it back from the data folder: ids or none, never a crash;
// what was read writes a record that reads back the same.
#include "Module/Cloud/Common/Model3DView/IncompleteModelsRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace cloud::model3dview::incompleterecord;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QString account = QStringLiteral("user-7");
    const std::vector<QByteArray> ids = Read(bytes, account);
    if (int(ids.size()) > kMaxModels)
        std::abort();
    if (Read(Write(account, ids), account) != ids)
        std::abort();
    return 0;
}
