/*
 * Converts an account's record between its JSON text and a Document, holding entries to the same
 * checks both ways. Reading goes through ReadEntries and FromJson to IsWhole; writing goes through
 * FitEntries to IsWhole and then ToJson. One set of keys is shared by the two lists, so a key
 * occurs once in the whole record. An entry that fails its checks is dropped alone, while a text
 * that is too large, malformed or another account's reads as an empty Document.
 */
#include "Module/Cloud/Common/UploadRecord/UploadRecordDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <set>

namespace cloud {
namespace uploadrecord {

namespace {

// These names are the stored format: after renaming one, members written under the old name read
// as absent, and for the account that makes the whole record read as empty.
const QString kAccount = QStringLiteral("account");
const QString kUploads = QStringLiteral("uploads");
const QString kReplacements = QStringLiteral("replacements");
const QString kKey = QStringLiteral("key");
const QString kTitle = QStringLiteral("title");
const QString kStarted = QStringLiteral("started");
const QString kEnded = QStringLiteral("ended");
const QString kModel = QStringLiteral("model");
const QString kTold = QStringLiteral("told");
const QString kSku = QStringLiteral("sku");
const QString kOld = QStringLiteral("old");
const QString kNew = QStringLiteral("new");
const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("name");
const QString kMark = QStringLiteral("mark");

bool HasControl(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// An id or SKU that can name something in the cloud.
bool IsName(const QString& text, int maxLength)
{
    // "." and ".." are steps in a path, not names.
    return !text.isEmpty() && text.size() <= maxLength && text != QLatin1String(".") && text != QLatin1String("..")
           && !HasControl(text);
}

bool IsOptionalName(const QString& text, int maxLength)
{
    // Empty stands for not known or not set, as for an upload whose model has no id yet.
    return text.isEmpty() || IsName(text, maxLength);
}

bool IsMark(const QString& mark)
{
    // An empty mark passes, since all_of holds for an empty range. Upper-case hex digits do not.
    return mark.size() <= kMaxMarkLength && std::all_of(mark.begin(), mark.end(), [](QChar c) {
               return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
           });
}

bool IsTime(double ms)
{
    // NaN and infinity have no form as JSON numbers; 0 passes and serves as "not set" for the end
    // time.
    return std::isfinite(ms) && ms >= 0;
}

bool IsWhole(const PendingUpload& upload)
{
    // The end is not compared with the start here; CreateWindow copes with an end that comes
    // first.
    return IsEntryKey(upload.key) && upload.title.size() <= kMaxTitleLength && IsTime(upload.startedMs)
           && IsTime(upload.endedMs) && IsOptionalName(upload.modelId, kMaxModelIdLength);
}

bool IsWhole(const RecordedModel& model)
{
    return IsName(model.id, kMaxModelIdLength) && IsOptionalName(model.sku, kMaxSkuLength)
           && model.name.size() <= kMaxTitleLength && IsMark(model.mark);
}

bool IsWhole(const PendingReplacement& replacement)
{
    // With equal ids, deleting the old model would delete the new one as well.
    return IsEntryKey(replacement.key) && IsName(replacement.sku, kMaxSkuLength) && IsWhole(replacement.oldModel)
           && IsWhole(replacement.newModel) && replacement.oldModel.id != replacement.newModel.id;
}

QJsonObject ToJson(const PendingUpload& upload)
{
    // Members still at their default are left out below; FromJson reads them back as 0, empty or
    // false, so the entry survives the round trip.
    QJsonObject entry{{kKey, upload.key}, {kTitle, upload.title}, {kStarted, upload.startedMs}};
    if (upload.endedMs > 0)
        entry.insert(kEnded, upload.endedMs);
    if (!upload.modelId.isEmpty())
        entry.insert(kModel, upload.modelId);
    if (upload.failureTold)
        entry.insert(kTold, true);
    return entry;
}

QJsonObject ToJson(const RecordedModel& model)
{
    return QJsonObject{{kId, model.id}, {kSku, model.sku}, {kName, model.name}, {kMark, model.mark}};
}

QJsonObject ToJson(const PendingReplacement& replacement)
{
    return QJsonObject{{kKey, replacement.key},
                       {kSku, replacement.sku},
                       {kOld, ToJson(replacement.oldModel)},
                       {kNew, ToJson(replacement.newModel)}};
}

// A text member, or false when it is there with another type. Absent reads
// as empty.
bool TextOf(const QJsonObject& object, const QString& key, QString& text)
{
    // JSON null is not undefined, so it fails as a wrong type instead of reading as empty.
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) {
        text.clear();
        return true;
    }
    if (!value.isString())
        return false;
    text = value.toString();
    return true;
}

bool NumberOf(const QJsonObject& object, const QString& key, double& number)
{
    // Same rule as TextOf: absent reads as 0, while a number written as a string is refused.
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) {
        number = 0;
        return true;
    }
    if (!value.isDouble())
        return false;
    number = value.toDouble();
    return true;
}

bool FromJson(const QJsonValue& value, PendingUpload& upload)
{
    if (!value.isObject())
        return false;
    const QJsonObject entry = value.toObject();
    const QJsonValue told = entry.value(kTold);
    if (!told.isUndefined() && !told.isBool())
        return false;
    upload.failureTold = told.toBool(false);
    // The key and start are tested by type first because TextOf and NumberOf accept absent
    // members: a missing start would otherwise read as 0 and pass IsTime. On false the upload may
    // be partly filled, so callers must discard it.
    return entry.value(kKey).isString() && entry.value(kStarted).isDouble() && TextOf(entry, kKey, upload.key)
           && TextOf(entry, kTitle, upload.title) && NumberOf(entry, kStarted, upload.startedMs)
           && NumberOf(entry, kEnded, upload.endedMs) && TextOf(entry, kModel, upload.modelId) && IsWhole(upload);
}

bool FromJson(const QJsonValue& value, RecordedModel& model)
{
    if (!value.isObject())
        return false;
    const QJsonObject entry = value.toObject();
    // Types only; the limits on both models are checked by IsWhole of the replacement that holds
    // them.
    return TextOf(entry, kId, model.id) && TextOf(entry, kSku, model.sku) && TextOf(entry, kName, model.name)
           && TextOf(entry, kMark, model.mark);
}

bool FromJson(const QJsonValue& value, PendingReplacement& replacement)
{
    if (!value.isObject())
        return false;
    const QJsonObject entry = value.toObject();
    // A missing key or SKU reads as empty here and is then refused by IsWhole, which must stay
    // last because it needs all the members filled.
    return TextOf(entry, kKey, replacement.key) && TextOf(entry, kSku, replacement.sku)
           && FromJson(entry.value(kOld), replacement.oldModel) && FromJson(entry.value(kNew), replacement.newModel)
           && IsWhole(replacement);
}

template <class Entry>
std::vector<Entry> ReadEntries(const QJsonValue& list, int most, std::set<QString>& keys)
{
    std::vector<Entry> entries;
    // A list that is absent or no array gives an empty array, and so no entries.
    for (const QJsonValue& value : list.toArray()) {
        // Counts accepted entries, so dropped ones do not use up the limit.
        if (int(entries.size()) >= most)
            break;
        Entry entry;
        // The key is taken only after the entry has passed its checks, so a broken entry does not
        // block a good one with the same key. Of two good ones the first wins.
        if (FromJson(value, entry) && keys.insert(entry.key).second)
            entries.push_back(entry);
    }
    return entries;
}

// The bytes an entry adds to its array in the compact text, its comma
// included: "[<entry>]" less the brackets, plus the separator (the first
// entry of an array needs none: a byte to spare).
qint64 EntryBytes(const QJsonObject& entry)
{
    // For {"key":"u1"}, 12 bytes, the array text is 14 bytes, giving 14 - 2 + 1 = 13. Measuring
    // the real output counts escapes and multi-byte characters as they are written.
    return QJsonDocument(QJsonArray{entry}).toJson(QJsonDocument::Compact).size() - 2 + 1;
}

template <class Entry>
QJsonArray FitEntries(const std::vector<Entry>& entries, int most, qint64& room, std::set<QString>& keys,
                      std::vector<Entry>& taken)
{
    QJsonArray array;
    for (const Entry& entry : entries) {
        if (array.size() >= most)
            break;
        // A skipped entry costs no room and does not end the loop.
        if (!IsWhole(entry) || keys.count(entry.key))
            continue;
        const QJsonObject json = ToJson(entry);
        const qint64 bytes = EntryBytes(json);
        // The first entry that does not fit ends this array, even if a smaller one follows. The
        // room is left unspent, so the next array can still use it.
        if (bytes > room)
            break;
        room -= bytes;
        keys.insert(entry.key);
        array.append(json);
        taken.push_back(entry);
    }
    return array;
}

} // namespace

bool IsEntryKey(const QString& key)
{
    // ASCII only: an accented letter, a dot or a slash makes the key invalid.
    return !key.isEmpty() && key.size() <= kMaxKeyLength && std::all_of(key.begin(), key.end(), [](QChar c) {
               return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                      || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
           });
}

Document ReadDocument(const QByteArray& bytes, const QString& account)
{
    // The size is checked before parsing, so an oversized text is never parsed. Exactly
    // kMaxRecordBytes is accepted, which is also the most WriteDocument fills.
    if (account.isEmpty() || account.size() > kMaxModelIdLength || bytes.size() > kMaxRecordBytes)
        return {};
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return {};
    const QJsonObject record = json.object();
    const QJsonValue owner = record.value(kAccount);
    // The comparison is exact, so entries recorded for one account are not handed to another.
    if (!owner.isString() || owner.toString() != account)
        return {};
    // Shared by both calls below: uploads are read first, so a replacement repeating an upload's
    // key is dropped.
    std::set<QString> keys;
    Document document;
    document.uploads = ReadEntries<PendingUpload>(record.value(kUploads), kMaxUploads, keys);
    document.replacements = ReadEntries<PendingReplacement>(record.value(kReplacements), kMaxReplacements, keys);
    return document;
}

QByteArray WriteDocument(const QString& account, const Document& document, Document* written)
{
    const auto text = [&account](const QJsonArray& uploads, const QJsonArray& replacements) {
        return QJsonDocument(QJsonObject{{kAccount, account}, {kUploads, uploads}, {kReplacements, replacements}})
            .toJson(QJsonDocument::Compact);
    };
    // The frame every entry adds to, both arrays empty.
    const QByteArray frame = text(QJsonArray(), QJsonArray());
    // Each array's first entry needs no comma: counted all the same, a
    // byte of slack per array.
    qint64 room = kMaxRecordBytes - frame.size();
    std::set<QString> keys;
    Document taken;
    // Uploads go first and so have first call on the room; replacements get what is left and
    // cannot reuse a key.
    const QJsonArray uploads = FitEntries(document.uploads, kMaxUploads, room, keys, taken.uploads);
    const QJsonArray replacements =
        FitEntries(document.replacements, kMaxReplacements, room, keys, taken.replacements);
    // Tells the caller what the text really holds, which can be less than the document passed in;
    // null skips it.
    if (written)
        *written = taken;
    return text(uploads, replacements);
}

} // namespace uploadrecord
} // namespace cloud
