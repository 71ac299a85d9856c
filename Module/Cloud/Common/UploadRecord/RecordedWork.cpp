/*
 * Puts the entry of a running upload or replacement into the account's record, updates it and
 * takes it out again. Each object keeps its own copy of the entry and changes the record through
 * EditRecord, finding the entry by its key, so the other entries stay as they are. The constructor
 * asks for the entry's lock and then writes; the destructor gives the lock back if it was taken,
 * and passes on whether the entry was finished with. With an empty account no step is taken.
 */
#include "Module/Cloud/Common/UploadRecord/RecordedWork.h"

#include "Module/Cloud/Common/UploadRecord/UploadRecordStore.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QDateTime>

#include <algorithm>

namespace cloud {
namespace uploadrecord {

namespace {

template <class Entry>
void EraseKey(std::vector<Entry>& entries, const QString& key)
{
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.key == key; }),
                  entries.end());
}

template <class Entry>
void Put(std::vector<Entry>& entries, const Entry& entry)
{
    // One entry per key: the write after ModelCreated overwrites the one the constructor made, in
    // the same place, instead of adding a second.
    const auto same =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& candidate) { return candidate.key == entry.key; });
    if (same != entries.end())
        *same = entry;
    else
        entries.push_back(entry);
}

} // namespace

double NowMs()
{
    return double(QDateTime::currentMSecsSinceEpoch());
}

void EraseEntry(Document& record, const QString& key)
{
    // The caller does not say which kind the key belongs to, so both lists are searched; a key
    // found in neither changes nothing.
    EraseKey(record.uploads, key);
    EraseKey(record.replacements, key);
}

RecordedUpload::RecordedUpload(const QString& account, const QString& title) : m_account(account)
{
    if (m_account.isEmpty())
        return;
    m_entry.key = NewEntryKey("u");
    // FitEntries leaves out an entry whose title is over this limit, so a long title is cut here.
    m_entry.title = title.left(kMaxTitleLength);
    m_entry.startedMs = NowMs();
    // The lock first: from the moment the entry is on disc, a sweep finds
    // its writer running.
    m_held = HoldEntry(m_account, m_entry.key);
    if (!m_held)
        LogHub::Log(QStringLiteral("Upload record: the lock of %1 was not taken").arg(m_entry.key), false);
    Write();
}

RecordedUpload::~RecordedUpload()
{
    if (m_held)
        ReleaseEntry(m_account, m_entry.key, m_cleared);
}

void RecordedUpload::Write()
{
    const PendingUpload entry = m_entry;
    if (!EditRecord(m_account, [&entry](Document& record) { Put(record.uploads, entry); }))
        LogHub::Log(QStringLiteral("Upload record: %1 is kept in memory only").arg(entry.key), false);
}

void RecordedUpload::ModelCreated(const QString& modelId)
{
    if (m_account.isEmpty() || modelId.isEmpty() || modelId == m_entry.modelId)
        return;
    m_entry.modelId = modelId;
    Write();
}

void RecordedUpload::Clear()
{
    if (m_account.isEmpty() || m_cleared)
        return;
    // Set before the edit: from here on EndedUnstored returns early and cannot put the erased
    // entry back.
    m_cleared = true;
    const QString key = m_entry.key;
    EditRecord(m_account, [&key](Document& record) { EraseEntry(record, key); });
}

void RecordedUpload::EndedUnstored()
{
    if (m_account.isEmpty() || m_cleared)
        return;
    m_entry.failureTold = true;
    // Without the cloud's answer the model, if any, was made by then.
    if (m_entry.modelId.isEmpty())
        m_entry.endedMs = NowMs();
    Write();
}

RecordedReplacement::RecordedReplacement(const QString& account, PendingReplacement replacement)
    : m_account(account), m_entry(std::move(replacement))
{
    if (m_account.isEmpty())
        return;
    // Replaces whatever key the caller's replacement came with.
    m_entry.key = NewEntryKey("r");
    m_held = HoldEntry(m_account, m_entry.key);
    const PendingReplacement entry = m_entry;
    if (!EditRecord(m_account, [&entry](Document& record) { Put(record.replacements, entry); }))
        LogHub::Log(QStringLiteral("Upload record: the replacement %1 is kept in memory only").arg(entry.key), false);
}

RecordedReplacement::~RecordedReplacement()
{
    if (m_held)
        ReleaseEntry(m_account, m_entry.key, m_ended);
}

void RecordedReplacement::End(bool keepForSignIn)
{
    // With keepForSignIn m_ended stays false, so a later End(false) can still erase the entry.
    if (m_account.isEmpty() || m_ended || keepForSignIn)
        return;
    m_ended = true;
    const QString key = m_entry.key;
    EditRecord(m_account, [&key](Document& record) { EraseEntry(record, key); });
}

} // namespace uploadrecord
} // namespace cloud
