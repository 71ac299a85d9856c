// The Set-Cookie lines of a cloud answer from arbitrary bytes, kept for the
// upload's next request: that request still goes (its Cookie header holds
// no line break, so the sender takes it), never a crash.
#include "Module/Cloud/Common/MultiPart/PartPut.h"
#include "Module/Cloud/Common/MultiPart/UploadCookies.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace multipart::internal;
    HttpResponse reply;
    reply.statusCode = 201;
    // As the sender decodes an answer's header lines.
    reply.headers.insert(QStringLiteral("Set-Cookie"),
                         QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    UploadCookies cookies;
    cookies.TakeFrom(QStringLiteral("https://cloud.example.org/api/files"), reply);
    HttpRequest next;
    next.method = HttpMethod::Post;
    next.url = QStringLiteral("https://cloud.example.org/api/files/multipart-complete");
    cookies.AddTo(next);
    if (!PartPut::CanSend(next))
        std::abort();
    return 0;
}
