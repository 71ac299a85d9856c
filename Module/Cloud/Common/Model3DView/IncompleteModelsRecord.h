#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace cloud {
namespace model3dview {

// The record, kept in an account's data folder, of the models uploads may
// have left half made in that account: a small JSON document naming the
// account, the ids of the models the cloud created for uploads that have
// not yet ended whole (or whose removal it refused), and the keys of
// uploads whose create request was sent and not yet answered. It holds no
// token; the removal takes the account's from the sign-in service. Read
// back it is outside input: bounded, and a broken or foreign record gives
// nothing and never fails the caller.
namespace incompleterecord {

// One bound for writing and reading: whatever Write gives, Read takes.
constexpr int kMaxRecordBytes = 64 * 1024;
constexpr int kMaxModels = 256;
constexpr int kMaxModelIdLength = 128;

// What a record names. New members go beside these; a reader that does
// not know them leaves them out.
struct Contents
{
    std::vector<QByteArray> models;  // created, to be removed unless stored whole
    std::vector<QByteArray> uploads; // keys of create requests sent and not yet answered

    bool IsEmpty() const { return models.empty() && uploads.empty(); }
    bool operator==(const Contents& other) const { return models == other.models && uploads == other.uploads; }
};

// The record's contents for the account, in order, each once. Entries
// that could name nothing (empty, "." or "..", longer than
// kMaxModelIdLength, with control characters) are left out and the others
// kept; a record of another account, one over kMaxRecordBytes or one that
// is no such document gives none. At most kMaxModels of each.
Contents ReadContents(const QByteArray& bytes, const QString& account);
// The record's text for the account, at most kMaxRecordBytes: entries are
// taken in order while they fit (models first), and those Read would leave
// out are left out. `written`, when given, receives what the text holds.
QByteArray WriteContents(const QString& account, const Contents& contents, Contents* written = nullptr);

// The models only, as above.
std::vector<QByteArray> Read(const QByteArray& bytes, const QString& account);
QByteArray Write(const QString& account, const std::vector<QByteArray>& modelIds,
                 std::vector<QByteArray>* written = nullptr);

// The account's record; empty without a record file.
Contents LoadContents(const QString& account);
std::vector<QByteArray> Load(const QString& account);
// Replaces the account's record; an empty one removes the file. A file
// that cannot be read as a record is kept beside it (".broken") rather
// than written over. False when the file could not be written or could
// not hold everything given.
bool SaveContents(const QString& account, const Contents& contents);
bool Save(const QString& account, const std::vector<QByteArray>& modelIds);

} // namespace incompleterecord
} // namespace model3dview
} // namespace cloud
