#include "Module/Cloud/Common/UploadRecord/UploadRecordStore.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/PathContainment/ContainedPath.h"
#include "Sources/Utils/SaveFile/SafeCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cloud {
namespace uploadrecord {

namespace {

// One edit at a time within the process; the file lock orders processes.
std::mutex& RecordMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Under the record mutex: per account, the entries this process means to
// be recorded that are not on disc.
std::map<QString, Document>& Unsaved()
{
    static std::map<QString, Document> unsaved;
    return unsaved;
}

std::mutex& EntriesMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Under the entries mutex: the entry locks this process holds, by account
// and key, and their descriptors.
std::map<std::pair<QString, QString>, int>& HeldEntries()
{
    static std::map<std::pair<QString, QString>, int> held;
    return held;
}

int OpenForLock(const QString& path, int flags)
{
    int descriptor = -1;
    do
        descriptor = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0600);
    while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

bool LockDescriptor(int descriptor, int operation)
{
    int result = -1;
    do
        result = ::flock(descriptor, operation);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// The record file's lock, held for one edit.
class RecordLock
{
public:
    explicit RecordLock(const QString& recordPath)
    {
        QDir().mkpath(QFileInfo(recordPath).absolutePath());
        m_descriptor = OpenForLock(recordPath + QStringLiteral(".lock"), O_RDWR | O_CREAT);
        if (m_descriptor >= 0 && !LockDescriptor(m_descriptor, LOCK_EX)) {
            ::close(m_descriptor);
            m_descriptor = -1;
        }
    }
    ~RecordLock()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

    bool IsHeld() const { return m_descriptor >= 0; }

private:
    int m_descriptor = -1;
};

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // One byte more than a record may hold tells an oversized one.
    return file.read(kMaxRecordBytes + 1);
}

// Whether the bytes are the account's record, whatever entries it holds.
bool IsAccountsRecord(const QByteArray& bytes, const QString& account)
{
    if (bytes.size() > kMaxRecordBytes)
        return false;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return false;
    const QJsonValue owner = json.object().value(QStringLiteral("account"));
    return owner.isString() && owner.toString() == account;
}

template <class Entry>
void Overlay(std::vector<Entry>& entries, const std::vector<Entry>& newer)
{
    for (const Entry& entry : newer) {
        const auto same = std::find_if(entries.begin(), entries.end(),
                                       [&](const Entry& candidate) { return candidate.key == entry.key; });
        if (same != entries.end())
            *same = entry;
        else
            entries.push_back(entry);
    }
}

template <class Entry>
std::vector<Entry> Missing(const std::vector<Entry>& wanted, const std::vector<Entry>& held)
{
    std::vector<Entry> missing;
    for (const Entry& entry : wanted)
        if (std::find(held.begin(), held.end(), entry) == held.end())
            missing.push_back(entry);
    return missing;
}

// Under the record mutex and lock: the file's record and, over it, what
// this process could not write yet. `onDisc` receives the file's own.
Document ReadLocked(const QString& account, const QString& path, Document& onDisc, bool& broken)
{
    broken = false;
    onDisc = Document();
    if (QFileInfo::exists(path)) {
        const QByteArray bytes = ReadFile(path);
        broken = !IsAccountsRecord(bytes, account);
        if (!broken)
            onDisc = ReadDocument(bytes, account);
    }
    Document record = onDisc;
    const auto unsaved = Unsaved().find(account);
    if (unsaved != Unsaved().end()) {
        Overlay(record.uploads, unsaved->second.uploads);
        Overlay(record.replacements, unsaved->second.replacements);
    }
    return record;
}

// Writes the record over the file; `written` receives what the file holds
// afterwards, and is left as it was when nothing could be written.
bool WriteLocked(const QString& account, const QString& path, const Document& record, bool broken,
                 Document& written)
{
    // What cannot be read as the account's record is not ours to lose.
    if (broken) {
        const QString aside = path + QStringLiteral(".broken");
        QFile::remove(aside);
        if (!QFile::rename(path, aside)) {
            LogHub::Log(QStringLiteral("Upload record: the unreadable record %1 stays").arg(path), false);
            return false;
        }
    }
    if (record.IsEmpty()) {
        written = Document();
        return !QFileInfo::exists(path) || QFile::remove(path);
    }
    Document taken;
    const QByteArray text = WriteDocument(account, record, &taken);
    QSaveFile file(path);
    QString failure;
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !SafeCommit(file, &failure)) {
        LogHub::Log(QStringLiteral("Upload record: %1 was not written %2").arg(path, failure), false);
        return false;
    }
    written = taken;
    return written == record;
}

QString EntryLockPath(const QString& account, const QString& key)
{
    if (!IsEntryKey(key))
        return QString();
    const QString folder = DataPaths::UploadWritersDir(account);
    std::string path;
    if (folder.isEmpty()
        || !vpath::ContainedPath(QFile::encodeName(folder).toStdString(), (key + QStringLiteral(".lock")).toStdString(),
                                 path))
        return QString();
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Whether the descriptor's file is still the one the path names: a lock
// taken on a file its last holder removed meanwhile guards nothing.
bool StillNamed(int descriptor, const QString& path)
{
    struct stat held = {};
    struct stat named = {};
    return ::fstat(descriptor, &held) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
           && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace

QString NewEntryKey(const char* prefix)
{
    return QString::fromLatin1(prefix) + QLatin1Char('-')
           + QUuid::createUuid().toString(QUuid::Id128);
}

bool EditRecord(const QString& account, const std::function<void(Document&)>& edit)
{
    const QString path = account.size() > kMaxModelIdLength ? QString() : DataPaths::UploadRecordFile(account);
    if (path.isEmpty())
        return false;
    std::lock_guard<std::mutex> guard(RecordMutex());
    const RecordLock lock(path);
    Document onDisc;
    bool broken = false;
    Document record = ReadLocked(account, path, onDisc, broken);
    edit(record);
    Document written = onDisc;
    // Without the lock another process may be writing: nothing is written,
    // and what this edit means stays here.
    const bool saved = lock.IsHeld() && WriteLocked(account, path, record, broken, written);
    Document unsaved;
    unsaved.uploads = Missing(record.uploads, written.uploads);
    unsaved.replacements = Missing(record.replacements, written.replacements);
    if (unsaved.IsEmpty())
        Unsaved().erase(account);
    else
        Unsaved()[account] = unsaved;
    return saved;
}

Document LoadRecord(const QString& account)
{
    const QString path = account.size() > kMaxModelIdLength ? QString() : DataPaths::UploadRecordFile(account);
    if (path.isEmpty())
        return {};
    std::lock_guard<std::mutex> guard(RecordMutex());
    const RecordLock lock(path);
    Document onDisc;
    bool broken = false;
    return ReadLocked(account, path, onDisc, broken);
}

bool HoldEntry(const QString& account, const QString& key)
{
    const QString path = EntryLockPath(account, key);
    if (path.isEmpty())
        return false;
    std::lock_guard<std::mutex> guard(EntriesMutex());
    if (HeldEntries().count({account, key}))
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A holder that ends with the entry removes its file as it lets go: the
    // lock is then taken again on the file made anew.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int descriptor = OpenForLock(path, O_RDWR | O_CREAT);
        if (descriptor < 0)
            return false;
        if (!LockDescriptor(descriptor, LOCK_EX | LOCK_NB)) {
            ::close(descriptor);
            return false;
        }
        if (StillNamed(descriptor, path)) {
            HeldEntries()[{account, key}] = descriptor;
            return true;
        }
        ::close(descriptor);
    }
    return false;
}

void ReleaseEntry(const QString& account, const QString& key, bool removeFile)
{
    std::lock_guard<std::mutex> guard(EntriesMutex());
    const auto held = HeldEntries().find({account, key});
    if (held == HeldEntries().end())
        return;
    if (removeFile) {
        const QString path = EntryLockPath(account, key);
        if (!path.isEmpty())
            ::unlink(QFile::encodeName(path).constData());
    }
    ::close(held->second);
    HeldEntries().erase(held);
}

bool IsEntryHeld(const QString& account, const QString& key)
{
    const QString path = EntryLockPath(account, key);
    if (path.isEmpty())
        return false;
    {
        std::lock_guard<std::mutex> guard(EntriesMutex());
        if (HeldEntries().count({account, key}))
            return true;
    }
    const int descriptor = OpenForLock(path, O_RDONLY);
    if (descriptor < 0)
        return false;
    const bool free = LockDescriptor(descriptor, LOCK_SH | LOCK_NB);
    ::close(descriptor);
    return !free;
}

void RemoveUnnamedLockFiles(const QString& account, const Document& record)
{
    const QString folder = DataPaths::UploadWritersDir(account);
    if (folder.isEmpty())
        return;
    const auto named = [&record](const QString& key) {
        return std::any_of(record.uploads.begin(), record.uploads.end(),
                           [&](const PendingUpload& upload) { return upload.key == key; })
               || std::any_of(record.replacements.begin(), record.replacements.end(),
                              [&](const PendingReplacement& replacement) { return replacement.key == key; });
    };
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.lock")}, QDir::Files)) {
        const QString key = file.left(file.size() - 5);
        if (IsEntryKey(key) && !named(key) && HoldEntry(account, key))
            ReleaseEntry(account, key, true);
    }
}

} // namespace uploadrecord
} // namespace cloud
