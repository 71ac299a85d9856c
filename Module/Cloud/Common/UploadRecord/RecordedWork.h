#pragma once

#include "Module/Cloud/Common/UploadRecord/UploadRecordDocument.h"

#include <QString>

// The writers' side of the account's record: an upload or a replacement
// is recorded before its first request and holds its entry's lock for its
// whole life, so no sweep of any process takes it for left over while it
// runs. Each object lives on one thread; the objects of one process may
// run side by side.
namespace cloud {
namespace uploadrecord {

class RecordedUpload
{
public:
    // Recorded before the request that creates the model; nothing is
    // recorded for an empty account.
    RecordedUpload(const QString& account, const QString& title);
    // Lets go of the entry: one not cleared is the sweeps' from now on.
    ~RecordedUpload();
    RecordedUpload(const RecordedUpload&) = delete;
    RecordedUpload& operator=(const RecordedUpload&) = delete;

    // The cloud answered the create request with the model's id.
    void ModelCreated(const QString& modelId);
    // The model is stored whole, or gone: the entry goes.
    void Clear();
    // The upload ended without a whole model, and the user is told so: the
    // entry stays for the model's removal, or for telling the user where a
    // model turned out whole is.
    void EndedUnstored();

    const QString& Account() const { return m_account; }
    const PendingUpload& Entry() const { return m_entry; }

private:
    void Write();

    QString m_account;
    PendingUpload m_entry;
    bool m_held = false;
    bool m_cleared = false;
};

class RecordedReplacement
{
public:
    // Recorded (under a fresh key) before the old model's deletion.
    RecordedReplacement(const QString& account, PendingReplacement replacement);
    // Lets go of the entry; one still recorded is the next sign-in's.
    ~RecordedReplacement();
    RecordedReplacement(const RecordedReplacement&) = delete;
    RecordedReplacement& operator=(const RecordedReplacement&) = delete;

    // The last step has ended; keepForSignIn leaves the replacement for the
    // next sign-in to finish (the cloud's state of it is not known, or the
    // SKU is still to be set).
    void End(bool keepForSignIn);
    const PendingReplacement& Entry() const { return m_entry; }

private:
    QString m_account;
    PendingReplacement m_entry;
    bool m_held = false;
    bool m_ended = false;
};

// The machine's clock, in milliseconds since the epoch, as the record keeps
// upload times.
double NowMs();

// Removes the entry of that key from the record (either kind).
void EraseEntry(Document& record, const QString& key);

} // namespace uploadrecord
} // namespace cloud
