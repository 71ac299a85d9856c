#pragma once

#include "Module/Cloud/Common/OrbError.h"
#include "Module/Cloud/Common/VexaNetworkStatus.h"

#include <QByteArray>

// The content source of one uploaded file.
class UploadFileProviderBase
{
public:
    virtual ~UploadFileProviderBase() = default;
    // The whole content.
    virtual QByteArray GetData() = 0;
    // GetData().size().
    virtual int GetSize();
};

// A file whose content is already in memory.
class MemoryUploadFileProvider : public UploadFileProviderBase
{
public:
    explicit MemoryUploadFileProvider(QByteArray data) : m_data(std::move(data)) {}
    QByteArray GetData() override { return m_data; }

private:
    QByteArray m_data;
};

// The error of a failed upload: the JSON:API error of a non-empty body, or,
// when the body is empty or names no message, one built from the status
// (message and detail its reason, code its HTTP code).
orbqApi::OrbError MakeUploadError(const QByteArray& body, const VexaNetworkStatus& status);
