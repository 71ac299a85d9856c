/*
 * Serves three values fixed at construction; a caller that modifies a returned copy detaches it,
 * leaving the stored one unchanged.
 */
#include "Module/Filtering/UploadData/FileProvider.h"

namespace multipart {

FileProvider::FileProvider(QByteArray data, QString type, QString contentType)
    : m_data(std::move(data)), m_type(std::move(type)), m_contentType(std::move(contentType))
{
}

QByteArray FileProvider::GetData() { return m_data; }
QString FileProvider::GetType() { return m_type; }
QString FileProvider::GetContentType() { return m_contentType; }

} // namespace multipart
