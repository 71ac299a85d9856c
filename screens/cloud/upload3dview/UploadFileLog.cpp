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
                          uint64_t count, const orbqApi::OrbError& error)
{
    if (!file)
        return QString();
    // A stored file comes with the storage's own answer (200, 201): that is
    // its status, not an error.
    const bool failed = !error.IsEmpty() && !error.IsSuccessCode();
    const bool ok = !failed;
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
