#pragma once

#include <QString>

#include <vector>

// The account's record of cloud work that a program may leave half done: the
// uploads whose model may be left in the cloud without all its files, and
// the replacements of a model by its SKU that have begun and not ended. Both
// upload roads (the 3D View's and the mesh upload service's) and the cloud
// browser write it; the sweep at the next upload or sign-in reads it. It is
// one small JSON document per account in the data folder both editions
// share. It names models and SKUs, never a token. Read back it is outside
// input: bounded, and a broken or foreign record gives nothing.
namespace cloud {
namespace uploadrecord {

// One bound for writing and reading: whatever WriteDocument gives,
// ReadDocument takes back whole.
constexpr int kMaxRecordBytes = 64 * 1024;
constexpr int kMaxUploads = 256;
constexpr int kMaxReplacements = 64;
constexpr int kMaxKeyLength = 64;
constexpr int kMaxModelIdLength = 128;
constexpr int kMaxSkuLength = 256;
constexpr int kMaxTitleLength = 256;
constexpr int kMaxMarkLength = 64;

// An upload recorded before the request that creates its model. The key
// names the entry and the lock its writer holds while the upload runs.
struct PendingUpload
{
    QString key;
    QString title;         // the model's name as the upload sent it
    double startedMs = 0;  // this machine's clock, before the create request
    double endedMs = 0;    // when the upload ended without the cloud naming a model; 0: not known
    QString modelId;       // once the cloud named it
    bool failureTold = false; // the user was told the upload failed or was cancelled

    bool operator==(const PendingUpload& other) const
    {
        return key == other.key && title == other.title && startedMs == other.startedMs
               && endedMs == other.endedMs && modelId == other.modelId && failureTold == other.failureTold;
    }
};

// A model as the cloud showed it when a replacement began: enough to tell
// later whether anyone changed it since.
struct RecordedModel
{
    QString id;
    QString sku;  // its SKU then (empty: none)
    QString name;
    QString mark; // digest of what an edit of the model changes, as the cloud gave it

    bool operator==(const RecordedModel& other) const
    {
        return id == other.id && sku == other.sku && name == other.name && mark == other.mark;
    }
};

// The old model holds the SKU; the new one is to take it once the old one
// is gone.
struct PendingReplacement
{
    QString key;
    QString sku;
    RecordedModel oldModel;
    RecordedModel newModel;

    bool operator==(const PendingReplacement& other) const
    {
        return key == other.key && sku == other.sku && oldModel == other.oldModel && newModel == other.newModel;
    }
};

struct Document
{
    std::vector<PendingUpload> uploads;
    std::vector<PendingReplacement> replacements;

    bool IsEmpty() const { return uploads.empty() && replacements.empty(); }
    bool operator==(const Document& other) const
    {
        return uploads == other.uploads && replacements == other.replacements;
    }
};

// Whether a key could name an entry and its lock file: 1 to kMaxKeyLength
// ASCII letters, digits and dashes.
bool IsEntryKey(const QString& key);

// The account's entries, in order, each key once. An entry with a text
// that could name nothing (an id or SKU empty, "." or "..", too long, with
// control characters; a key that is no entry key; a time that is no
// number) is left out and the others kept; a record of another account,
// one over kMaxRecordBytes or one that is no such document gives none.
Document ReadDocument(const QByteArray& bytes, const QString& account);
// The record's text for the account, never over kMaxRecordBytes: entries
// are taken in order while they fit (uploads first), those ReadDocument
// would leave out are left out. Each entry is measured as it is written, so
// the bound holds for every character, however JSON escapes it. `written`,
// when given, receives what the text holds.
QByteArray WriteDocument(const QString& account, const Document& document, Document* written = nullptr);

} // namespace uploadrecord
} // namespace cloud
