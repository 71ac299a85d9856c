#include "Module/Cloud/Common/UploadFileProvider.h"

int UploadFileProviderBase::GetSize()
{
    return GetData().size();
}

orbqApi::OrbError MakeUploadError(const QByteArray& body, const VexaNetworkStatus& status)
{
    if (!body.isEmpty()) {
        const orbqApi::OrbError parsed = orbqApi::DecodeReplyBody(body);
        if (!parsed.Message().isEmpty())
            return parsed;
    }
    orbqApi::OrbError error;
    error.SetMessage(status.Reason());
    error.SetText(status.Reason());
    error.SetCode(status.HttpCode());
    return error;
}
