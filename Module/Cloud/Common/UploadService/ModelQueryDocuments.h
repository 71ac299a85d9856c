#pragma once

#include "Module/Cloud/Common/ModelCache/CloudModelData.h"
#include "Module/Cloud/Common/UploadService/UploadContent.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The documents the model queries send and the readers of their replies.
// Readers take any body, compressed or not; a missing or mistyped key reads
// as an empty text, 0, false or an empty list.
namespace modelqueries {

// The list and count filter: empty for an empty search text, else the
// compact JSON: the multi-field search operator over "name" and "alias" matching <text>.
QString MakeSearchFilter(const QString& searchText);

// The entries of a model list reply that the account owns (owner equal to
// the user id or the user name), in reply order.
std::vector<SharedCloudModelData> ReadModelList(const QByteArray& body, const QString& userId,
                                                const QString& userName);
// "meta"."pages" of a count reply (the model count with a limit of 1), 0
// when below 1.
qint64 ReadPageCount(const QByteArray& body);
// Fills the editable settings from "data"."attributes"; tags are appended.
void ReadModelSettings(const QByteArray& body, CloudModelParams& params);
// "data"."id" as text.
QString ReadModelId(const QByteArray& body);
// "data"."attributes"."urls", in order.
QStringList ReadDownloadUrls(const QByteArray& body);

// Whether the dialog's fields are the same in both records.
bool SameSettings(const CloudModelParams& before, const CloudModelParams& after);
// The update document of the changes between the records, or an empty array
// when nothing is to be sent (a change of the model type alone is not).
QByteArray MakeUpdateDocument(const QString& modelId, const CloudModelParams& before, const CloudModelParams& after);
// The access document: public unless the access is 2 (private).
QByteArray MakeAccessDocument(const QString& modelId, int access);

} // namespace modelqueries
