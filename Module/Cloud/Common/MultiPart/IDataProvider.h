#pragma once

#include <QByteArray>
#include <QString>

namespace multipart {

// One file of a multi-part upload. GetData must return the same bytes on
// every call: the uploader takes each part's slice from it when the part
// starts (a shared QByteArray, so no file data is copied until the PUT).
class IDataProvider
{
public:
    virtual ~IDataProvider() = default;
    virtual QByteArray GetData() = 0;
    virtual QString GetType() = 0;
    virtual QString GetContentType() = 0;
};

} // namespace multipart
