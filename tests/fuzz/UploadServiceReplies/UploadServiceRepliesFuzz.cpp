// Every reply body the upload service reads: the upload request's id and
// links, a model's status and failure text, and the download list an
// export link is picked from; the model list, its count, a model's
// settings and id, and its download links.
#include "Module/Cloud/Common/UploadService/ModelQueryDocuments.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QString id;
    QStringList links;
    UploadService::ReadUploadReply(body, id, links);
    UploadService::ParseFileStatus(body);
    UploadService::ParseFailureText(body);
    for (int format = 0; format < 4; ++format)
        UploadService::PickExportUrl(body, format);
    modelqueries::ReadModelList(body, QStringLiteral("user-7"), QStringLiteral("ann"));
    modelqueries::ReadPageCount(body);
    CloudModelParams params;
    modelqueries::ReadModelSettings(body, params);
    modelqueries::ReadModelId(body);
    modelqueries::ReadDownloadUrls(body);
    return 0;
}
