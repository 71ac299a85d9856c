#pragma once

#include <QString>

// The stored Instagram password ("InstaPassword"): a protected-store value
// bound to the signed-in cloud user (alias, else id), so another cloud
// user reads nothing. Values of the older cipher form, keyed with a
// configured key text, are still read and reported for rewriting.
namespace instapassword {

// The cloud user the value is bound to; empty when nobody is signed in.
QString Context();
// Empty without a cloud user or stored text, and (with a log line, never
// the value) when the value is not this user's. rewrite is set when the
// value was of the older form.
QString Read(const QString& stored, bool& rewrite);
// The stored form of the password; empty without a cloud user.
QString Write(const QString& password);
// The older form's fixed key half: the setting
// "VexaSettings/Social/InstagramPasswordKey" (no built-in value).
QString LegacyKeyText();

} // namespace instapassword
