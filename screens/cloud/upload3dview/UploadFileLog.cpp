#include "screens/cloud/upload3dview/UploadFileLog.h"

namespace {

QString KindText(int kind)
{
    switch (kind) {
    case cloud::UploadFileKindPreview:
        return QStringLiteral("preview");
    case cloud::UploadFileKindPack:
        return QStringLiteral("pack");
    case cloud::UploadFileKindText:
        return QStringLiteral("text");
    case cloud::UploadFileKindMasks:
        return QStringLiteral("masks");
    case cloud::UploadFileKindDefault:
        return QStringLiteral("default");
    case cloud::UploadFileKindARColor:
        return QStringLiteral("arColor");
    case cloud::UploadFileKindARMasks:
        return QStringLiteral("arMasks");
    default:
        return QStringLiteral("unknown");
    }
}

} // namespace

QString UploadFileLogText(const std::shared_ptr<cloud::UploadFileProviderBase>& file, uint64_t index,
                          uint64_t count, const orbqApi::OrbError& error, bool okOnCode200)
{
    if (!file)
        return QString();
    const bool failed = !error.IsEmpty();
    const bool ok = !failed || (okOnCode200 && error.Code() == 200);
    QString text = QStringLiteral("File %1 of %2. Status: %3\n")
                       .arg(index + 1)
                       .arg(count)
                       .arg(ok ? QStringLiteral("Ok") : QStringLiteral("Error"));
    text += QStringLiteral("Type: %1 ContentType: %2 MD5: %3\n")
                .arg(KindText(file->GetDescription().kind), file->GetContentType(),
                     QString::fromLatin1(file->GetMD5Hash()));
    if (failed) {
        text += QStringLiteral("Status: %1\n").arg(error.ToString());
        text += QStringLiteral("Human Desc: %1\n").arg(error.GetUserMessage());
    }
    return text;
}
