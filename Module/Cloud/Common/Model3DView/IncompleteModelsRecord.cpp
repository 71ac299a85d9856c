#include "Module/Cloud/Common/Model3DView/IncompleteModelsRecord.h"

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
namespace model3dview {
namespace incompleterecord {

namespace {

const QString kAccountKey = QStringLiteral("account");
const QString kModelsKey = QStringLiteral("models");
const QString kUploadsKey = QStringLiteral("uploads");

bool NamesAModel(const QByteArray& id)
{
    if (id.isEmpty() || id.size() > kMaxModelIdLength || id == "." || id == "..")
        return false;
    return std::none_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The record's document when the bytes are the account's record.
bool ReadDocument(const QByteArray& bytes, const QString& account, QJsonObject& record)
{
    if (account.isEmpty() || bytes.size() > kMaxRecordBytes)
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    record = document.object();
    const QJsonValue owner = record.value(kAccountKey);
    if (!owner.isString() || owner.toString() != account || !record.value(kModelsKey).isArray())
        return false;
    return true;
}

std::vector<QByteArray> ReadEntries(const QJsonValue& value)
{
    std::vector<QByteArray> entries;
    for (const QJsonValue& entry : value.toArray()) {
        if (int(entries.size()) >= kMaxModels)
            break;
        if (!entry.isString())
            continue;
        const QByteArray id = entry.toString().toUtf8();
        if (NamesAModel(id) && std::find(entries.begin(), entries.end(), id) == entries.end())
            entries.push_back(id);
    }
    return entries;
}

// The bytes one entry takes in the compact text, its comma included.
int EntryBytes(const QString& entry)
{
    // "[<entry>]" less the brackets, plus the separator.
    return QJsonDocument(QJsonArray{entry}).toJson(QJsonDocument::Compact).size() - 2 + 1;
}

// Takes the entries that read back and fit into `room`; what it took is
// subtracted from it.
QJsonArray FitEntries(const std::vector<QByteArray>& entries, qint64& room, std::vector<QByteArray>& taken)
{
    QJsonArray array;
    for (const QByteArray& entry : entries) {
        if (array.size() >= kMaxModels)
            break;
        const QString text = QString::fromUtf8(entry);
        // What the text would read back as: an id that changes on the way
        // (bytes that are no UTF-8) or names no model is not written.
        const QByteArray readBack = text.toUtf8();
        if (readBack != entry || !NamesAModel(entry) ||
            std::find(taken.begin(), taken.end(), entry) != taken.end())
            continue;
        const int bytes = EntryBytes(text);
        if (bytes > room)
            break;
        room -= bytes;
        array.append(text);
        taken.push_back(entry);
    }
    return array;
}

QString RecordFile(const QString& account)
{
    return account.isEmpty() ? QString() : DataPaths::IncompleteModelsFile(account);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // One byte more than a record may hold tells an oversized one.
    return file.read(kMaxRecordBytes + 1);
}

} // namespace

Contents ReadContents(const QByteArray& bytes, const QString& account)
{
    QJsonObject record;
    if (!ReadDocument(bytes, account, record))
        return {};
    Contents contents;
    contents.models = ReadEntries(record.value(kModelsKey));
    contents.uploads = ReadEntries(record.value(kUploadsKey));
    return contents;
}

QByteArray WriteContents(const QString& account, const Contents& contents, Contents* written)
{
    const auto text = [&account](const QJsonArray& models, const QJsonArray& uploads) {
        QJsonObject record{{kAccountKey, account}, {kModelsKey, models}};
        if (!uploads.isEmpty())
            record.insert(kUploadsKey, uploads);
        return QJsonDocument(record).toJson(QJsonDocument::Compact);
    };
    // The document with both arrays empty is the frame every entry adds to;
    // each array's first entry needs no comma, which the frame's slack of
    // two bytes pays for.
    const QByteArray frame = text(QJsonArray(), QJsonArray{QString()});
    qint64 room = kMaxRecordBytes - frame.size();
    Contents taken;
    const QJsonArray models = FitEntries(contents.models, room, taken.models);
    const QJsonArray uploads = FitEntries(contents.uploads, room, taken.uploads);
    if (written)
        *written = taken;
    return text(models, uploads);
}

std::vector<QByteArray> Read(const QByteArray& bytes, const QString& account)
{
    return ReadContents(bytes, account).models;
}

QByteArray Write(const QString& account, const std::vector<QByteArray>& modelIds, std::vector<QByteArray>* written)
{
    Contents contents;
    contents.models = modelIds;
    Contents taken;
    const QByteArray text = WriteContents(account, contents, &taken);
    if (written)
        *written = taken.models;
    return text;
}

Contents LoadContents(const QString& account)
{
    const QString path = RecordFile(account);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return ReadContents(ReadFile(path), account);
}

std::vector<QByteArray> Load(const QString& account)
{
    return LoadContents(account).models;
}

bool SaveContents(const QString& account, const Contents& contents)
{
    const QString path = RecordFile(account);
    if (path.isEmpty())
        return false;
    // What cannot be read as the account's record is not ours to lose.
    if (QFileInfo::exists(path)) {
        QJsonObject ignored;
        if (!ReadDocument(ReadFile(path), account, ignored)) {
            const QString aside = path + QStringLiteral(".broken");
            QFile::remove(aside);
            if (!QFile::rename(path, aside)) {
                LogHub::Log(QStringLiteral("Incomplete models: the unreadable record %1 stays").arg(path), false);
                return false;
            }
        }
    }
    if (contents.IsEmpty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    Contents taken;
    const QByteArray text = WriteContents(account, contents, &taken);
    QString failure;
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !SafeCommit(file, &failure)) {
        LogHub::Log(QStringLiteral("Incomplete models: the record %1 was not written %2").arg(path, failure), false);
        return false;
    }
    // What did not fit stays with the caller, to be written once the
    // record has room again.
    return taken.models.size() == contents.models.size() && taken.uploads.size() == contents.uploads.size();
}

bool Save(const QString& account, const std::vector<QByteArray>& modelIds)
{
    Contents contents;
    contents.models = modelIds;
    return SaveContents(account, contents);
}

} // namespace incompleterecord
} // namespace model3dview
} // namespace cloud
