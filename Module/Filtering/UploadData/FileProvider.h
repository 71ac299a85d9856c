#pragma once

#include "Module/Cloud/Common/MultiPart/IDataProvider.h"

namespace multipart {

// A file held in memory with its type word and MIME type; GetData shares the
// bytes, so slicing parts out of it copies nothing.
class FileProvider : public IDataProvider
{
public:
    FileProvider(QByteArray data, QString type, QString contentType);
    QByteArray GetData() override;
    QString GetType() override;
    QString GetContentType() override;

private:
    QByteArray m_data;
    QString m_type;
    QString m_contentType;
};

} // namespace multipart
