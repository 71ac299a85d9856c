#pragma once
// Files of known bytes and the upload configuration that sends them to the
// loopback file store (which reads the sizes from the body).
#include "Module/Cloud/Common/MultiPart/MultiPartUploader.h"
#include "Module/Filtering/UploadData/FileProvider.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

#include <memory>

namespace multiparttest {

inline QByteArray Pattern(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed * 7) & 0xff);
    return bytes;
}

inline multipart::UploadConfig ConfigFor(const QVector<QByteArray>& files)
{
    multipart::UploadConfig config;
    QStringList sizes;
    for (const QByteArray& bytes : files) {
        config.dataProviders.append(std::make_shared<multipart::FileProvider>(
            bytes, QStringLiteral("file"), QStringLiteral("application/octet-stream")));
        sizes << QString::number(bytes.size());
    }
    config.jsonBody = QStringLiteral("{\"sizes\":[%1]}").arg(sizes.join(QLatin1Char(',')));
    config.authToken = QStringLiteral("token-1");
    return config;
}

} // namespace multiparttest
