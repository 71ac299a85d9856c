#pragma once

#include "Module/Cloud/Common/ModelCache/CloudModelData.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QIODevice>

#include <vector>

// The "models.xml" document: <Models> holding one empty <Model Owner Id
// Preview/> per cached model, in list order.
namespace modelsfile {

// Whether a record's owner is the user: the id, the alias or the user name,
// compared exactly.
bool BelongsTo(const QString& owner, const UserInfo& user);

enum class ReadResult
{
    Complete,     // the whole document was read
    Broken,       // malformed or truncated: the records before the fault are kept
    ForeignOwner, // a record of another account: nothing is kept
};

// Appends the records of the document to `models`. Every <Model> anywhere is
// a record; other elements are passed over; a missing attribute is empty.
ReadResult Read(QIODevice& device, const UserInfo& user, std::vector<SharedCloudModelData>& models);

// The document of the records (null records are skipped).
QByteArray Write(const std::vector<SharedCloudModelData>& models);

} // namespace modelsfile
