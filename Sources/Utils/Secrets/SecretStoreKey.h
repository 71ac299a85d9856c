#pragma once

#include <QByteArray>
#include <QString>

// The per-installation secret that protects the stored proxy password: 32
// random bytes in an owner-only (0600) file of the data folder. Whoever has
// the settings file but not this file cannot read the password.
namespace SecretStoreKey {

const int kSize = 32;

// "proxypassword.key" in the data folder.
QString DefaultFile();

// The key in the file; empty, with the reason in failure, when the file is
// missing, unreadable or holds no key. A file others may read is made
// owner-only again.
QByteArray Read(const QString& path, QString& failure);

// The key in the file, or a new random one when there is none: written
// through an owner-only temporary file and moved into place, so that no
// reader ever sees a partial key. When two processes create one at once, both
// end with the first one stored. A file that holds no key is replaced.
QByteArray ReadOrCreate(const QString& path, QString& failure);

} // namespace SecretStoreKey
