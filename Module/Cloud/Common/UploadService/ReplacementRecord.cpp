/*
 * Turns an account's pending replacements into a JSON file and back. Loading checks the document
 * as a whole in ReadDocument, then filters it entry by entry in Read; Save examines the file
 * already there before it writes what Write lets through. Read and Write apply the same IsWhole,
 * duplicate and count rules, so a change to one belongs in the other. Nothing here locks: a caller
 * that loads, changes and saves must hold one lock over the whole sequence, as
 * ReplacementFinishing does with its record mutex.
 */
#include "Module/Cloud/Common/UploadService/ReplacementRecord.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SaveFile/SafeCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace cloud {
namespace replacementrecord {

namespace {

// These names are the file format. With another account or list key, Save would take existing
// records for unreadable and move them aside; with another entry key, Read would skip the stored
// entries.
const QString kAccountKey = QStringLiteral("account");
const QString kReplacementsKey = QStringLiteral("replacements");
const QString kOldKey = QStringLiteral("old");
const QString kNewKey = QStringLiteral("new");
const QString kSkuKey = QStringLiteral("sku");
const QString kMadeKey = QStringLiteral("made");

// The longest an entry can be written: every character of its texts three
// UTF-8 bytes (no character needs more per UTF-16 unit) or, for a quote or
// a backslash, two; control characters are never written. Keys, quotes
// and separators come to well under 64 bytes.
constexpr int kMaxEntryBytes = 3 * (2 * kMaxModelIdLength + kMaxSkuLength) + 64;
// With the present limits an entry takes at most 3 * (2 * 128 + 256) + 64 = 1600 bytes, so a full
// record comes to 32 * 1600 + 512 + 64 = 51776, under the 65536 allowed. Raising a limit too far
// stops the build.
static_assert(kMaxReplacements * kMaxEntryBytes + 4 * kMaxModelIdLength + 64 < kMaxRecordBytes,
              "a record of the most replacements must fit the bound it is read with");

bool IsPlainText(const QString& text, int maxLength)
{
    if (text.isEmpty() || text.size() > maxLength || text == QLatin1String(".") || text == QLatin1String(".."))
        return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// Equal ids are refused because finishing deletes the old model before the new one takes the SKU:
// with one id for both, the model itself would be lost.
bool IsWhole(const PendingReplacement& replacement)
{
    return IsPlainText(replacement.oldModelId, kMaxModelIdLength)
           && IsPlainText(replacement.newModelId, kMaxModelIdLength) && IsPlainText(replacement.sku, kMaxSkuLength)
           && replacement.oldModelId != replacement.newModelId;
}

// entries is assigned only on success. The size is checked before parsing, and the owner must
// match exactly, so a record copied from another account is refused.
bool ReadDocument(const QByteArray& bytes, const QString& account, QJsonArray& entries)
{
    if (account.isEmpty() || account.size() > kMaxModelIdLength || bytes.size() > kMaxRecordBytes)
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject record = document.object();
    const QJsonValue owner = record.value(kAccountKey);
    const QJsonValue list = record.value(kReplacementsKey);
    if (!owner.isString() || owner.toString() != account || !list.isArray())
        return false;
    entries = list.toArray();
    return true;
}

QString RecordFile(const QString& account)
{
    return account.isEmpty() ? QString() : DataPaths::ModelReplacementsFile(account);
}

// A file that cannot be opened gives empty bytes, which do not parse: Load then returns nothing,
// and Save treats the file as unreadable.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // One byte more than a record may hold tells an oversized one.
    return file.read(kMaxRecordBytes + 1);
}

// Equality includes newModelMade, so the same ids and SKU with the other flag are a second entry,
// not a duplicate.
bool Contains(const std::vector<PendingReplacement>& list, const PendingReplacement& replacement)
{
    return std::find(list.begin(), list.end(), replacement) != list.end();
}

} // namespace

std::vector<PendingReplacement> Read(const QByteArray& bytes, const QString& account)
{
    QJsonArray entries;
    if (!ReadDocument(bytes, account, entries))
        return {};
    std::vector<PendingReplacement> replacements;
    for (const QJsonValue& value : entries) {
        // Counts the entries kept, not those seen: of 40 entries with 10 skipped, the other 30 are
        // all returned.
        if (int(replacements.size()) >= kMaxReplacements)
            break;
        // An element that is no object becomes an empty one, whose missing values fail the type
        // checks below, so a bad element costs only itself.
        const QJsonObject entry = value.toObject();
        const QJsonValue made = entry.value(kMadeKey);
        if (!entry.value(kOldKey).isString() || !entry.value(kNewKey).isString() || !entry.value(kSkuKey).isString()
            || !made.isBool())
            continue;
        PendingReplacement replacement;
        replacement.oldModelId = entry.value(kOldKey).toString();
        replacement.newModelId = entry.value(kNewKey).toString();
        replacement.sku = entry.value(kSkuKey).toString();
        replacement.newModelMade = made.toBool();
        if (IsWhole(replacement) && !Contains(replacements, replacement))
            replacements.push_back(replacement);
    }
    return replacements;
}

QByteArray Write(const QString& account, const std::vector<PendingReplacement>& replacements)
{
    QJsonArray entries;
    std::vector<PendingReplacement> written;
    for (const PendingReplacement& replacement : replacements) {
        if (int(written.size()) >= kMaxReplacements)
            break;
        if (!IsWhole(replacement) || Contains(written, replacement))
            continue;
        written.push_back(replacement);
        entries.append(QJsonObject{{kOldKey, replacement.oldModelId},
                                   {kNewKey, replacement.newModelId},
                                   {kSkuKey, replacement.sku},
                                   {kMadeKey, replacement.newModelMade}});
    }
    const QJsonObject record{{kAccountKey, account}, {kReplacementsKey, entries}};
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

std::vector<PendingReplacement> Load(const QString& account)
{
    const QString path = RecordFile(account);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return Read(ReadFile(path), account);
}

bool Save(const QString& account, const std::vector<PendingReplacement>& replacements)
{
    const QString path = RecordFile(account);
    // A record Read would refuse is never written.
    if (path.isEmpty() || account.size() > kMaxModelIdLength)
        return false;
    // What cannot be read as the account's record is not ours to lose.
    if (QFileInfo::exists(path)) {
        QJsonArray ignored;
        if (!ReadDocument(ReadFile(path), account, ignored)) {
            const QString aside = path + QStringLiteral(".broken");
            // QFile::rename does not replace an existing file, so an earlier copy has to go first;
            // only the latest unreadable record is kept.
            QFile::remove(aside);
            if (!QFile::rename(path, aside)) {
                LogHub::Log(QStringLiteral("Model replacements: the unreadable record %1 stays").arg(path), false);
                return false;
            }
        }
    }
    // A file just moved aside no longer exists here, and an absent file already is the empty
    // record, so both count as success.
    if (replacements.empty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file, so a failed open or a short write leaves the previous
    // record in place. The logged failure text stays empty when SafeCommit was not reached.
    QSaveFile file(path);
    const QByteArray text = Write(account, replacements);
    QString failure;
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !SafeCommit(file, &failure)) {
        LogHub::Log(QStringLiteral("Model replacements: the record %1 was not written %2").arg(path, failure), false);
        return false;
    }
    return true;
}

} // namespace replacementrecord
} // namespace cloud
