// Arbitrary storage answers to an upload: the first byte picks the HTTP
// code, the rest up to a line feed is the "Range" value and what follows is
// the body. Both uploaders read them into a resume offset or a failure, and
// the stored object's name; never a crash or an offset before the start.
#include "Module/Cloud/Common/ResumableFileUploader.h"
#include "Module/Cloud/Common/VexaNetworkReply.h"
#include "Sources/Utils/GoogleCloudApi/Uploader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const int codes[] = {200, 201, 308, 400, 404, 410, 500, 503};
    const int code = codes[data[0] % (sizeof(codes) / sizeof(codes[0]))];
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    const int lineEnd = rest.indexOf('\n');
    const QByteArray range = lineEnd < 0 ? rest : rest.left(lineEnd);
    const QByteArray body = lineEnd < 0 ? QByteArray() : rest.mid(lineEnd + 1);

    for (const QByteArray& name : {QByteArray("Range"), QByteArray("range")}) {
        QList<VexaNetworkReply::Header> headers{{name, range}};
        const VexaNetworkReply reply(std::make_shared<QByteArray>(body), VexaNetworkStatus(code, QString(), 0), headers);
        const auto parsed = GoogleCloudAPI::ParseUploadStatus(std::make_shared<VexaNetworkReply>(reply));
        if (parsed.first == GoogleCloudAPI::UploadStatusKind::Resume && parsed.second < 0)
            std::abort();
        qint64 last = -1;
        if (googleCloudApi::Uploader::ReadCommittedRange(reply, &last) && last < 0)
            std::abort();
        googleCloudApi::Uploader::ReadUploadedName(reply);
    }
    return 0;
}
