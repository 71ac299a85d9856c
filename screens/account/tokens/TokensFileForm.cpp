#include "screens/account/tokens/TokensFileForm.h"

#include "Sources/Utils/Hashing/SymmetricCipher.h"
#include "Sources/Utils/Secrets/SecretStore.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace TokensFileForm {

namespace {

QString Open(const QString& stored, const QString& userId, const QString& keyFile, QString& failure)
{
    bool earlierForm = false;
    return SecretStore::DecodeWithKeyFile(stored, userId, keyFile, failure, earlierForm);
}

} // namespace

bool IsTokenText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return false;
    }
    return true;
}

bool Read(const QByteArray& content, const QString& userId, const QString& passPhrase, const QString& keyFile,
          QJsonObject& tokens, bool& oldForm, QString& failure)
{
    tokens = QJsonObject();
    oldForm = false;
    const QString text = QString::fromLatin1(content).trimmed();
    if (text.isEmpty() || content.size() > kMaxSize) {
        failure = QStringLiteral("empty or too large");
        return false;
    }
    QString json;
    if (SecretStore::IsKeyedForm(text)) {
        json = Open(text, userId, keyFile, failure);
    } else {
        oldForm = true;
        json = SymmetricCipher::DecryptText(text, userId, passPhrase, failure);
    }
    if (json.isEmpty()) {
        if (failure.isEmpty())
            failure = QStringLiteral("does not open");
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        failure = parseError.errorString();
        return false;
    }
    const QJsonObject stored = document.object();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const QString value = it.value().toString();
        if (SecretStore::IsKeyedForm(value)) {
            tokens.insert(it.key(), value);
            continue;
        }
        // An earlier member: opened under the old key and stored anew.
        oldForm = true;
        QString memberFailure;
        const QString token = SymmetricCipher::DecryptText(value, userId, passPhrase, memberFailure);
        if (!IsTokenText(token))
            continue;
        const QString current = SecretStore::EncodeWithKeyFile(token, userId, keyFile);
        if (!current.isEmpty())
            tokens.insert(it.key(), current);
    }
    failure.clear();
    return true;
}

QByteArray Write(const QJsonObject& tokens, const QString& userId, const QString& keyFile, QString& failure)
{
    const QString json = QString::fromUtf8(QJsonDocument(tokens).toJson(QJsonDocument::Indented));
    const QString stored = SecretStore::EncodeWithKeyFile(json, userId, keyFile);
    if (stored.isEmpty()) {
        failure = QStringLiteral("the secret store failed");
        return QByteArray();
    }
    return stored.toLatin1() + '\n';
}

} // namespace TokensFileForm
