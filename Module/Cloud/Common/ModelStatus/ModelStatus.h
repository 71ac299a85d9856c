#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <map>

namespace cloud {

// The processing state of an uploaded model.
enum class ModelStatus : int
{
    ok = 0,            // "processed"
    invalidInputs = 1, // the poller lacked the user, item index or model id
    pending = 2,
    processing = 3,
    uploaded = 4,
    failed = 5,
    unknown = 6,       // no answer, an unreadable reply or an unlisted status
};

// "data"/"attributes"/"status" of a reply body (inflated first); empty when
// the body is not such a document.
QString ReadStatusText(const QByteArray& body);

// The status of a status text by an exact, case-sensitive look-up; unknown
// for anything the table does not hold.
ModelStatus LookUpStatus(const QHash<QString, int>& table, const QString& text);
ModelStatus LookUpStatus(const std::map<QString, int>& table, const QString& text);

QHash<QString, int> MakeModelStatusHash();

namespace model3dview {

std::map<QString, int> MakeModelStatusMap();
ModelStatus ParseModelStatus(const std::map<QString, int>& table, const QByteArray& body);

} // namespace model3dview
} // namespace cloud
