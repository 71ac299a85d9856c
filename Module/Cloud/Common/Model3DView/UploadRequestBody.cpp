#include "Module/Cloud/Common/Model3DView/UploadRequestBody.h"

#include "Sources/Utils/AppVersion/AppVersion.h"

#include <QJsonArray>
#include <QSysInfo>

#include <cmath>

namespace cloud {
namespace model3dview {

namespace {

// The platform this build reports; the cloud knows "windows" and "macos".
QString OsName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#else
    return QStringLiteral("linux");
#endif
}

QString Text(const QByteArray& utf8)
{
    return QString::fromUtf8(utf8);
}

void WriteStringIfNotEmpty(QJsonObject& object, const QString& key, const QByteArray& utf8)
{
    if (!utf8.isEmpty())
        object.insert(key, Text(utf8));
}

// Empty for modes other than 0, 1 and 2.
QString RotateModeName(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("loop");
    case 1: return QStringLiteral("once");
    case 2: return QStringLiteral("boomerang");
    default: return QString();
    }
}

QJsonObject Child(const QJsonObject& parent, const QString& key)
{
    return parent.value(key).toObject();
}

} // namespace

double ClampRotateTime(double seconds)
{
    if (std::isnan(seconds) || seconds <= 2.0)
        return 2.0;
    if (seconds >= 60.0)
        return 60.0;
    return seconds;
}

QJsonObject WritePlayerSettings(const PlayerSettings& settings)
{
    QJsonObject object;
    object.insert(QStringLiteral("startViewFrame"), settings.startViewFrame);
    const QString mode = RotateModeName(settings.rotateMode);
    if (!mode.isEmpty())
        object.insert(QStringLiteral("rotatemode"), mode);
    const double time = ClampRotateTime(settings.autoRotateTime);
    object.insert(QStringLiteral("autorotatetime"), time);
    object.insert(QStringLiteral("ttc"), time / 10.0);
    return object;
}

bool UploadingInput::IsAROn() const
{
    return arSessionData.useMasksInAR && viewDescription.arFlag;
}

void UploadingInput::WriteCapabilities(QJsonObject& meta) const
{
    QJsonArray capabilities{QStringLiteral("web_3dview")};
    if (IsAROn())
        capabilities.append(QStringLiteral("ar_3dview"));
    meta.insert(QStringLiteral("capabilities"), capabilities);
}

void UploadingInput::WriteARViewProps(QJsonObject& meta) const
{
    QJsonArray dimensions;
    for (double value : arSessionData.dimensions)
        dimensions.append(value);
    meta.insert(QStringLiteral("dimensions"), dimensions);

    const PlayerSettings& player = viewDescription.playerSettings;
    QJsonObject props;
    props.insert(QStringLiteral("version"), QStringLiteral("2.1.0"));
    props.insert(QStringLiteral("scaling"), arSessionData.scaling);
    props.insert(QStringLiteral("planeSize"), QJsonArray{planeSize[0], planeSize[1]});
    props.insert(QStringLiteral("placeable"), arSessionData.placeable);
    props.insert(QStringLiteral("autorotation"), arSessionData.autoRotation);
    const double time = ClampRotateTime(arSessionData.autoRotationTime);
    props.insert(QStringLiteral("autorotationTime"), time);
    props.insert(QStringLiteral("ttc"), time / 10.0);
    props.insert(QStringLiteral("startViewFrame"), player.startViewFrame);
    const QString mode = RotateModeName(player.rotateMode);
    if (!mode.isEmpty())
        props.insert(QStringLiteral("rotatemode"), mode);
    meta.insert(QStringLiteral("ar3dviewProps"), props);
}

void UploadingInput::WriteTags(QJsonObject& meta) const
{
    if (viewDescription.tags.isEmpty())
        return;
    QJsonArray tags;
    for (const QByteArray& tag : viewDescription.tags)
        tags.append(Text(tag));
    meta.insert(QStringLiteral("tags"), tags);
}

void UploadingInput::WriteCreationInfo(QJsonObject& meta) const
{
    QJsonObject info;
    info.insert(QStringLiteral("os"), OsName());
    info.insert(QStringLiteral("osVersion"), QSysInfo::productVersion());
    info.insert(QStringLiteral("application"), QStringLiteral("Velmora"));
    info.insert(QStringLiteral("applicationVersion"),
                QStringLiteral("%1 (%2)").arg(AppVersion::String(), AppVersion::Build()));
    info.insert(QStringLiteral("props"),
                QJsonObject{{QStringLiteral("type"),
                             viewDescription.staticFlag ? QStringLiteral("static") : QStringLiteral("motion")}});
    meta.insert(QStringLiteral("creationInfo"), info);
}

void UploadingInput::WriteMeta(QJsonObject& document) const
{
    QJsonObject data = Child(document, QStringLiteral("data"));
    QJsonObject attributes = Child(data, QStringLiteral("attributes"));
    QJsonObject meta = Child(attributes, QStringLiteral("meta"));
    const ViewDescription& view = viewDescription;

    meta.insert(QStringLiteral("c_ver"), QStringLiteral("4.1.0"));
    meta.insert(QStringLiteral("type"), QStringLiteral("object"));
    meta.insert(QStringLiteral("backgroundImage"), Text(view.backgroundImage));
    if (previewWidth > 0 && previewHeight > 0) {
        meta.insert(QStringLiteral("pWidth"), previewWidth);
        meta.insert(QStringLiteral("pHeight"), previewHeight);
    }
    WriteStringIfNotEmpty(meta, QStringLiteral("name"), view.name);
    WriteStringIfNotEmpty(meta, QStringLiteral("description"), view.description);
    WriteStringIfNotEmpty(meta, QStringLiteral("backgroundColor"), view.backgroundColorText);
    WriteCapabilities(meta);
    if (IsAROn())
        WriteARViewProps(meta);
    WriteTags(meta);

    QJsonObject access = Child(attributes, QStringLiteral("access"));
    access.insert(QStringLiteral("setPublic"), view.accessMode != 2);
    attributes.insert(QStringLiteral("access"), access);
    QJsonObject postAction = Child(attributes, QStringLiteral("postAction"));
    QJsonObject update = Child(postAction, QStringLiteral("update"));
    update.insert(QStringLiteral("alias"), Text(view.alias));
    postAction.insert(QStringLiteral("update"), update);
    attributes.insert(QStringLiteral("postAction"), postAction);
    attributes.insert(QStringLiteral("directOnly"), view.accessMode == 1);

    WriteCreationInfo(meta);
    meta.insert(QStringLiteral("playerSettings"), WritePlayerSettings(view.playerSettings));

    attributes.insert(QStringLiteral("meta"), meta);
    data.insert(QStringLiteral("attributes"), attributes);
    document.insert(QStringLiteral("data"), data);
}

QJsonObject MakeUploadRequestSkeleton(bool resumable, int multiPartSize)
{
    QJsonObject attributes;
    attributes.insert(QStringLiteral("meta"), QJsonObject());
    attributes.insert(QStringLiteral("access"), QJsonObject());
    attributes.insert(QStringLiteral("uploadType"), QStringLiteral("simple"));
    attributes.insert(QStringLiteral("resumable"), resumable);
    attributes.insert(QStringLiteral("temp"), false);
    attributes.insert(QStringLiteral("unlisted"), false);
    attributes.insert(QStringLiteral("files"), QJsonArray());
    attributes.insert(QStringLiteral("postAction"), QJsonObject{{QStringLiteral("update"), QJsonObject()}});
    if (multiPartSize > 0)
        attributes.insert(QStringLiteral("multiPartSize"), multiPartSize);
    QJsonObject data;
    data.insert(QStringLiteral("type"), QStringLiteral("upload"));
    data.insert(QStringLiteral("attributes"), attributes);
    return QJsonObject{{QStringLiteral("data"), data}};
}

QJsonObject MakeUploadFileJson(const std::shared_ptr<UploadFileProviderBase>& provider)
{
    QJsonObject file;
    if (!provider)
        return file;
    file.insert(QStringLiteral("type"), provider->GetName());
    file.insert(QStringLiteral("contentLength"), provider->GetContentLength());
    file.insert(QStringLiteral("contentType"), provider->GetContentType());
    file.insert(QStringLiteral("md5Hash"), QString::fromLatin1(provider->GetMD5Hash()));
    return file;
}

QJsonDocument MakeUploadRequestJson(const UploadingInput& input, bool resumable, int multiPartSize)
{
    QJsonObject document = MakeUploadRequestSkeleton(resumable, multiPartSize);
    if (!input.fileProviders.empty()) {
        QJsonArray files;
        for (const auto& provider : input.fileProviders)
            files.append(MakeUploadFileJson(provider));
        QJsonObject data = Child(document, QStringLiteral("data"));
        QJsonObject attributes = Child(data, QStringLiteral("attributes"));
        attributes.insert(QStringLiteral("files"), files);
        data.insert(QStringLiteral("attributes"), attributes);
        document.insert(QStringLiteral("data"), data);
    }
    input.WriteMeta(document);
    return QJsonDocument(document);
}

QByteArray MakeUploadRequestBody(const UploadingInput& input, bool resumable, int multiPartSize)
{
    return MakeUploadRequestJson(input, resumable, multiPartSize).toJson(QJsonDocument::Compact);
}

} // namespace model3dview
} // namespace cloud
