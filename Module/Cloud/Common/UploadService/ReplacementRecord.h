#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace cloud {

// A replacement of a model by its SKU that has begun and not ended: the
// model that held the SKU, the one that is to take it, and the SKU. Between
// the old model's deletion and the new one's update no model holds the SKU,
// so a program that ends there leaves the account without it; the record
// lets the next sign-in finish the work.
struct PendingReplacement
{
    QString oldModelId;
    QString newModelId;
    QString sku;
    // The new model was made for this replacement (an upload), so where the
    // old one is still there the new one goes; an edited model of the
    // account stays whatever happens.
    bool newModelMade = true;

    bool operator==(const PendingReplacement& other) const
    {
        return oldModelId == other.oldModelId && newModelId == other.newModelId && sku == other.sku
               && newModelMade == other.newModelMade;
    }
};

// The record kept in an account's data folder: a small JSON document naming
// the account and its pending replacements, never a token. Read back it is
// outside input: bounded, and a broken or foreign record gives none and
// never fails the caller.
namespace replacementrecord {

constexpr int kMaxRecordBytes = 64 * 1024;
constexpr int kMaxReplacements = 32;
constexpr int kMaxModelIdLength = 128;
constexpr int kMaxSkuLength = 256;

// The account's replacements, in order, each once. One whose ids or SKU
// could name nothing (empty, "." or "..", too long, with control
// characters, the same model twice) is left out and the others kept; a
// record of another account, one over kMaxRecordBytes or one that is no
// such document gives none. At most kMaxReplacements.
std::vector<PendingReplacement> Read(const QByteArray& bytes, const QString& account);
// The record's text: the first kMaxReplacements of those Read would take.
// Never over kMaxRecordBytes, so what is written always reads back.
QByteArray Write(const QString& account, const std::vector<PendingReplacement>& replacements);

// The account's recorded replacements; none without a record file.
std::vector<PendingReplacement> Load(const QString& account);
// Replaces the account's record; an empty list removes the file. An
// account id over kMaxModelIdLength is refused (false). A file
// that cannot be read as a record is kept beside it (".broken") rather
// than written over. False when the file could not be written.
bool Save(const QString& account, const std::vector<PendingReplacement>& replacements);

} // namespace replacementrecord
} // namespace cloud
