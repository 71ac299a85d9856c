#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The content of a user's client tokens file. Current form: one line, the
// secret store value (bound to the user id) of the indented JSON object, each
// member value itself a secret store value. Earlier form: lower-case hex of
// the settings cipher under the user id and the pass phrase, members alike;
// it is read so that such a file can be written again at once.
namespace TokensFileForm {

// Files above this are refused unread.
const qint64 kMaxSize = 1024 * 1024;

// The tokens in content, members as stored (current form) or converted to
// the current form (earlier form, with oldForm set). False with failure
// set when the content is empty, does not open or is no JSON object.
bool Read(const QByteArray& content, const QString& userId, const QString& passPhrase, const QString& keyFile,
          QJsonObject& tokens, bool& oldForm, QString& failure);
// The current form of the tokens; empty on failure.
QByteArray Write(const QJsonObject& tokens, const QString& userId, const QString& keyFile, QString& failure);

// A decoded token as a token can be: printable ASCII without blanks. A text
// opened under another user's key is almost never that.
bool IsTokenText(const QString& text);

} // namespace TokensFileForm
