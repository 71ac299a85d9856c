#include "Sources/Utils/VariableDocuments/DocumentJson.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <limits>

namespace vvar {

namespace {

QJsonValue ToJson(const Variable& variable);

QJsonArray ArrayToJson(const Variable& array)
{
    QJsonArray json;
    for (int i = 0; i < array.Count(); ++i)
        json.append(ToJson(array.At(i)));
    return json;
}

QJsonObject ObjectToJson(const Variable& object)
{
    QJsonObject json;
    for (int i = 0; i < object.Count(); ++i)
        json.insert(QString::fromStdString(object.MemberName(i)), ToJson(object.At(i)));
    return json;
}

QJsonValue ToJson(const Variable& variable)
{
    switch (variable.Type()) {
    case VarType::Bool: return QJsonValue(variable.GetBool());
    case VarType::Double: return QJsonValue(variable.GetDouble());
    case VarType::String: return QJsonValue(QString::fromStdString(variable.GetString()));
    case VarType::Array: return ArrayToJson(variable);
    case VarType::Object: return ObjectToJson(variable);
    case VarType::None: break;
    }
    return QJsonValue();
}

bool AddJsonObject(IDocument& document, const Variable& object, const QJsonObject& json);
bool AppendJsonArray(IDocument& document, const Variable& array, const QJsonArray& json);

bool AddMember(IDocument& document, const Variable& object, const std::string& key, const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return !document.AddBool(object, key, value.toBool()).IsNull();
    case QJsonValue::Double: return !document.AddDouble(object, key, value.toDouble()).IsNull();
    case QJsonValue::String: return !document.AddString(object, key, value.toString().toStdString()).IsNull();
    case QJsonValue::Array: {
        const Variable array = document.AddArray(object, key);
        return !array.IsNull() && AppendJsonArray(document, array, value.toArray());
    }
    case QJsonValue::Object: {
        const Variable member = document.AddObject(object, key);
        return !member.IsNull() && AddJsonObject(document, member, value.toObject());
    }
    case QJsonValue::Null: return true;
    case QJsonValue::Undefined: break;
    }
    return false;
}

bool AppendElement(IDocument& document, const Variable& array, const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return !document.AppendBool(array, value.toBool()).IsNull();
    case QJsonValue::Double: return !document.AppendDouble(array, value.toDouble()).IsNull();
    case QJsonValue::String: return !document.AppendString(array, value.toString().toStdString()).IsNull();
    case QJsonValue::Array: {
        const Variable nested = document.AppendArray(array);
        return !nested.IsNull() && AppendJsonArray(document, nested, value.toArray());
    }
    case QJsonValue::Object: {
        const Variable nested = document.AppendObject(array);
        return !nested.IsNull() && AddJsonObject(document, nested, value.toObject());
    }
    case QJsonValue::Null: return true;
    case QJsonValue::Undefined: break;
    }
    return false;
}

bool AddJsonObject(IDocument& document, const Variable& object, const QJsonObject& json)
{
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!AddMember(document, object, it.key().toStdString(), it.value()))
            return false;
    }
    return true;
}

bool AppendJsonArray(IDocument& document, const Variable& array, const QJsonArray& json)
{
    for (const QJsonValue& value : json) {
        if (!AppendElement(document, array, value))
            return false;
    }
    return true;
}

} // namespace

std::string DocumentToJson(const std::shared_ptr<IDocument>& document)
{
    if (!document)
        return std::string();
    const QJsonDocument json(ObjectToJson(document->Root()));
    return json.toJson(QJsonDocument::Indented).toStdString();
}

bool SaveDocument(const std::shared_ptr<IDocument>& document, const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    const std::string text = DocumentToJson(document);
    // A short write or a failed flush (a full disk) is no success.
    const qint64 size = static_cast<qint64>(text.size());
    return size > 0 && file.write(text.data(), size) == size && file.flush();
}

std::shared_ptr<IDocument> DocumentFromJson(const std::string& text)
{
    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return nullptr;
    QJsonParseError error;
    const QJsonDocument json =
        QJsonDocument::fromJson(QByteArray(text.data(), static_cast<int>(text.size())), &error);
    if (error.error != QJsonParseError::NoError)
        return nullptr;
    // A top-level array (or any non-object) reads as an empty object.
    std::shared_ptr<IDocument> document = CreateDocument();
    if (!AddJsonObject(*document, document->Root(), json.object()))
        return nullptr;
    return document;
}

std::shared_ptr<IDocument> LoadDocument(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    file.close();
    return DocumentFromJson(bytes.toStdString());
}

} // namespace vvar
