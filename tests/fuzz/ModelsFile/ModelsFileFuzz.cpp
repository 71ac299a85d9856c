// The model cache's "models.xml", read for a user whose id, alias and user
// name appear in the seeds, then written back and read again.
#include "Module/Cloud/Common/ModelCache/ModelsFile.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    UserInfo user;
    user.id = QStringLiteral("u-1");
    user.alias = QStringLiteral("shop");
    user.username = QStringLiteral("ann");
    std::vector<SharedCloudModelData> models;
    if (modelsfile::Read(device, user, models) == modelsfile::ReadResult::ForeignOwner)
        return 0;

    // What was read writes a document that reads back the same records.
    QByteArray written = modelsfile::Write(models);
    QBuffer again(&written);
    again.open(QIODevice::ReadOnly);
    std::vector<SharedCloudModelData> reread;
    if (modelsfile::Read(again, user, reread) != modelsfile::ReadResult::Complete || reread.size() != models.size())
        std::abort();
    return 0;
}
