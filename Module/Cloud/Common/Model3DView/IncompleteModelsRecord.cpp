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

bool NamesAModel(const QByteArray& id)
{
    if (id.isEmpty() || id.size() > kMaxModelIdLength || id == "." || id == "..")
        return false;
    return std::none_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The record's document when the bytes are the account's record.
bool ReadDocument(const QByteArray& bytes, const QString& account, QJsonArray& models)
{
    if (account.isEmpty() || bytes.size() > kMaxRecordBytes)
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject record = document.object();
    const QJsonValue owner = record.value(kAccountKey);
    const QJsonValue ids = record.value(kModelsKey);
    if (!owner.isString() || owner.toString() != account || !ids.isArray())
        return false;
    models = ids.toArray();
    return true;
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

std::vector<QByteArray> Read(const QByteArray& bytes, const QString& account)
{
    QJsonArray models;
    if (!ReadDocument(bytes, account, models))
        return {};
    std::vector<QByteArray> ids;
    for (const QJsonValue& value : models) {
        if (int(ids.size()) >= kMaxModels)
            break;
        if (!value.isString())
            continue;
        const QByteArray id = value.toString().toUtf8();
        if (NamesAModel(id) && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

QByteArray Write(const QString& account, const std::vector<QByteArray>& modelIds)
{
    QJsonArray models;
    for (const QByteArray& id : modelIds) {
        if (models.size() >= kMaxModels)
            break;
        models.append(QString::fromUtf8(id));
    }
    const QJsonObject record{{kAccountKey, account}, {kModelsKey, models}};
    return QJsonDocument(record).toJson(QJsonDocument::Indented);
}

std::vector<QByteArray> Load(const QString& account)
{
    const QString path = RecordFile(account);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return Read(ReadFile(path), account);
}

bool Save(const QString& account, const std::vector<QByteArray>& modelIds)
{
    const QString path = RecordFile(account);
    if (path.isEmpty())
        return false;
    // What cannot be read as the account's record is not ours to lose.
    if (QFileInfo::exists(path)) {
        QJsonArray ignored;
        if (!ReadDocument(ReadFile(path), account, ignored)) {
            const QString aside = path + QStringLiteral(".broken");
            QFile::remove(aside);
            if (!QFile::rename(path, aside)) {
                LogHub::Log(QStringLiteral("Incomplete models: the unreadable record %1 stays").arg(path), false);
                return false;
            }
        }
    }
    if (modelIds.empty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    const QByteArray text = Write(account, modelIds);
    QString failure;
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !SafeCommit(file, &failure)) {
        LogHub::Log(QStringLiteral("Incomplete models: the record %1 was not written %2").arg(path, failure), false);
        return false;
    }
    return true;
}

} // namespace incompleterecord
} // namespace model3dview
} // namespace cloud
