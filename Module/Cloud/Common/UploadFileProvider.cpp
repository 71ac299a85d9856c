/*
 * Ties each kind of uploaded file to its MIME type and derives length and hash from whatever bytes
 * a source yields. Both call the virtual GetData(), so a subclass need only supply the content. A
 * failed upload's reply is turned into one error, from the body first and the network status
 * second.
 */
#include "Module/Cloud/Common/UploadFileProvider.h"

#include <QCryptographicHash>

namespace cloud {

QString UploadFileKindMimeType(int kind)
{
    switch (kind) {
    case UploadFileKindPreview: return QStringLiteral("image/jpeg");
    case UploadFileKindPack: return QStringLiteral("image/vnd.orbiquant");
    case UploadFileKindText: return QStringLiteral("text/plain");
    case UploadFileKindMasks: return QStringLiteral("image/vnd.orbiquant+masks");
    case UploadFileKindARColor: return QStringLiteral("image/vnd.orbiquant+ar-color");
    case UploadFileKindARMasks: return QStringLiteral("image/vnd.orbiquant+ar-masks");
    default: return QString();
    }
}

UploadFileDescription UploadFileDescription::Preview() { return {QStringLiteral("c-preview"), UploadFileKindPreview}; }
UploadFileDescription UploadFileDescription::Pack() { return {QStringLiteral("c-pack"), UploadFileKindPack}; }
UploadFileDescription UploadFileDescription::ARColor() { return {QStringLiteral("c-ar-color"), UploadFileKindARColor}; }
UploadFileDescription UploadFileDescription::ARMasks() { return {QStringLiteral("c-ar-masks"), UploadFileKindARMasks}; }

int UploadFileProviderBase::GetContentLength()
{
    return GetData().size();
}

QByteArray UploadFileProviderBase::GetMD5Hash()
{
    // Asks GetData() anew rather than reusing bytes fetched earlier, so the hash matches the
    // upload only if the source yields the same bytes each time.
    return QCryptographicHash::hash(GetData(), QCryptographicHash::Md5).toHex();
}

} // namespace cloud

orbqApi::OrbError MakeUploadError(const QByteArray& body, const VexaNetworkStatus& status)
{
    if (!body.isEmpty()) {
        const orbqApi::OrbError parsed = orbqApi::DecodeReplyBody(body);
        // A body that decodes without a message is dropped whole, and the status speaks instead.
        if (!parsed.Message().isEmpty())
            return parsed;
    }
    orbqApi::OrbError error;
    error.SetMessage(status.Reason());
    error.SetText(status.Reason());
    error.SetCode(status.HttpCode());
    return error;
}
