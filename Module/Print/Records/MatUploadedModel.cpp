#include "Module/Print/Records/MatUploadedModel.h"

bool ReadModelInfo(MatUploadedModel* entry, const QByteArray& body)
{
    if (!entry || !entry->modelInfo)
        return false;
    return entry->modelInfo->FromReply(body);
}
