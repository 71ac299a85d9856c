#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace cloud {
namespace model3dview {

// The record, kept in an account's data folder, of the models the cloud
// created for that account's failed uploads and did not remove when asked:
// a small JSON document naming the account and the model ids. It holds no
// token; the removal takes the account's from the sign-in service. Read
// back it is outside input: bounded, and a broken or foreign record gives
// no ids and never fails the caller.
namespace incompleterecord {

constexpr int kMaxRecordBytes = 64 * 1024;
constexpr int kMaxModels = 256;
constexpr int kMaxModelIdLength = 128;

// The model ids the record names for the account, in order, each once.
// Ids that could name no model (empty, "." or "..", longer than
// kMaxModelIdLength, with control characters) are left out and the others
// kept; a record of another account, one over kMaxRecordBytes or one that
// is no such document gives none. At most kMaxModels.
std::vector<QByteArray> Read(const QByteArray& bytes, const QString& account);
// The record's text for the account and the ids (at most kMaxModels).
QByteArray Write(const QString& account, const std::vector<QByteArray>& modelIds);

// The account's recorded ids; none without a record file.
std::vector<QByteArray> Load(const QString& account);
// Replaces the account's record; an empty list removes the file. A file
// that cannot be read as a record is kept beside it (".broken") rather
// than written over. False when the file could not be written.
bool Save(const QString& account, const std::vector<QByteArray>& modelIds);

} // namespace incompleterecord
} // namespace model3dview
} // namespace cloud
