#pragma once

#include "Module/Cloud/Common/OrbError.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"

#include <QByteArray>
#include <QString>

#include <utility>

namespace cloud {

// What an uploaded file is; the kind gives its MIME type.
enum UploadFileKind : int
{
    UploadFileKindPreview = 0,
    UploadFileKindUnknown = 1,
    UploadFileKindPack = 2,
    UploadFileKindText = 3,
    UploadFileKindMasks = 4,
    UploadFileKindDefault = 5,
    UploadFileKindARColor = 6,
    UploadFileKindARMasks = 7,
};

// The MIME type of a kind; empty for kinds 1, 5 and unknown values.
QString UploadFileKindMimeType(int kind);

struct UploadFileDescription
{
    QString name;
    int kind = UploadFileKindDefault;

    static UploadFileDescription Preview();
    static UploadFileDescription Pack();
    static UploadFileDescription ARColor();
    static UploadFileDescription ARMasks();
};

// The content source of one uploaded file: its name and kind, and its bytes
// made on demand.
class UploadFileProviderBase
{
public:
    explicit UploadFileProviderBase(UploadFileDescription description = {})
        : m_description(std::move(description))
    {
    }
    virtual ~UploadFileProviderBase() = default;
    // The whole content; empty when it cannot be produced.
    virtual QByteArray GetData() = 0;

    const UploadFileDescription& GetDescription() const { return m_description; }
    QString GetName() const { return m_description.name; }
    QString GetContentType() const { return UploadFileKindMimeType(m_description.kind); }
    // GetData().size(). Virtual only so that a source that knows its size
    // can answer without producing the bytes.
    virtual int GetContentLength();
    // MD5 of GetData() as 32 lower-case hexadecimal digits.
    QByteArray GetMD5Hash();

private:
    UploadFileDescription m_description;
};

// A file whose content is already in memory.
class MemoryUploadFileProvider : public UploadFileProviderBase
{
public:
    explicit MemoryUploadFileProvider(QByteArray data, UploadFileDescription description = {})
        : UploadFileProviderBase(std::move(description)), m_data(std::move(data))
    {
    }
    QByteArray GetData() override { return m_data; }

private:
    QByteArray m_data;
};

// The preview JPEG ("c-preview").
class PreviewFileProvider : public MemoryUploadFileProvider
{
public:
    explicit PreviewFileProvider(QByteArray jpeg)
        : MemoryUploadFileProvider(std::move(jpeg), UploadFileDescription::Preview())
    {
    }
};

} // namespace cloud

// The uploaders predate the namespace.
using cloud::MemoryUploadFileProvider;
using cloud::UploadFileProviderBase;

// The error of a failed upload: the JSON:API error of a non-empty body, or,
// when the body is empty or names no message, one built from the status
// (message and detail its reason, code its HTTP code).
orbqApi::OrbError MakeUploadError(const QByteArray& body, const VexaNetworkStatus& status);
