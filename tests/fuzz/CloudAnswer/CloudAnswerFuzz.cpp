// Arbitrary bytes as the cloud's answer to a model export or upload; the
// parsed texts are all used; never a crash.
#include "Module/Cloud/Common/CloudManager/CloudManager.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const CloudAnswer answer = ParseCloudAnswer(body);
    (void)(answer.id.size() + answer.url.size() + answer.message.size());
    return 0;
}
