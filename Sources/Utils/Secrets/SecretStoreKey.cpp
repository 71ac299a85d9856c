/*
 * Keeps the installation's key in a file of exactly kSize bytes that only its owner may read or
 * write. A new key is first written in full to a temporary file in the same folder and then put
 * under its final name in one step, so another process finds either no key or a whole one.
 * ReadOrCreate tries Read first and makes a key when that fails. Processes that start together on
 * a first run settle on one key.
 */
#include "Sources/Utils/Secrets/SecretStoreKey.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace SecretStoreKey {

namespace {

// Mode 0600.
const mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

// Reads errno, so it must be called before another system call can change it.
QString SystemError(const QString& what, const QString& path)
{
    return what + QStringLiteral(" ") + path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray RandomKey()
{
    quint32 words[kSize / sizeof(quint32)];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), kSize);
}

// Writes the key to an owner-only temporary file beside path; its name, or
// empty on failure.
QString WriteTemporaryKey(const QString& path, const QByteArray& key, QString& failure)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        failure = QStringLiteral("Cannot create the folder ") + folder;
        return QString();
    }
    // Placed in the key's own folder because rename() and link() do not work across file systems.
    QTemporaryFile file(folder + QStringLiteral("/.proxypassword-XXXXXX"));
    // The file must outlive this object. In exchange it has to be removed by hand: below when
    // writing fails, in ReadOrCreate once the key is placed.
    file.setAutoRemove(false);
    if (!file.open()) {
        failure = QStringLiteral("Cannot create a key file in ") + folder + QStringLiteral(": ") + file.errorString();
        return QString();
    }
    // The order matters: access is narrowed before the key's bytes go in, flush() hands Qt's
    // buffer to the system, and fsync() brings it to the disc before the file gets its final name.
    const bool written = ::fchmod(file.handle(), kOwnerOnly) == 0 && file.write(key) == key.size() && file.flush()
                         && ::fsync(file.handle()) == 0;
    file.close();
    if (!written) {
        failure = QStringLiteral("Cannot write the key file ") + file.fileName();
        QFile::remove(file.fileName());
        return QString();
    }
    return file.fileName();
}

} // namespace

QString DefaultFile()
{
    return FixedDataPaths::DataRoot(QStringLiteral("proxypassword.key"));
}

QByteArray Read(const QString& path, QString& failure)
{
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat info;
    if (::stat(nativePath.constData(), &info) != 0) {
        failure = SystemError(QStringLiteral("No key file"), path);
        return QByteArray();
    }
    // Keeps out folders and devices as well as a file cut short or holding something else.
    if (!S_ISREG(info.st_mode) || info.st_size != kSize) {
        failure = QStringLiteral("Not a key file: ") + path;
        return QByteArray();
    }
    // A key file with mode 0644, for example, is set to 0600 before use; when that is refused, the
    // key is not used at all.
    if ((info.st_mode & 0777) != kOwnerOnly && ::chmod(nativePath.constData(), kOwnerOnly) != 0) {
        failure = SystemError(QStringLiteral("Cannot make the key file owner-only"), path);
        return QByteArray();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = QStringLiteral("Cannot read the key file ") + path + QStringLiteral(": ") + file.errorString();
        return QByteArray();
    }
    // Asks for one byte more than a key has, so a file that grew after stat() gives kSize + 1
    // bytes and is refused.
    const QByteArray key = file.read(kSize + 1);
    if (key.size() != kSize) {
        failure = QStringLiteral("Not a key file: ") + path;
        return QByteArray();
    }
    return key;
}

QByteArray ReadOrCreate(const QString& path, QString& failure)
{
    // Whether a file is there is asked before reading it: asked after a failed
    // read, it may find the key another creator stored meanwhile and replace it.
    const bool exists = QFileInfo::exists(path);
    // Kept apart from failure because a missing file is normal on first use and is no error once a
    // key has been made.
    QString readFailure;
    QByteArray key = Read(path, readFailure);
    if (!key.isEmpty())
        return key;

    key = RandomKey();
    const QString temporary = WriteTemporaryKey(path, key, failure);
    if (temporary.isEmpty())
        return QByteArray();
    const QByteArray nativeTemporary = QFile::encodeName(temporary);
    const QByteArray nativePath = QFile::encodeName(path);
    // link() never replaces a key another process stored meanwhile; only a
    // file that holds no key is replaced, by rename().
    const bool placed = exists ? ::rename(nativeTemporary.constData(), nativePath.constData()) == 0
                               : ::link(nativeTemporary.constData(), nativePath.constData()) == 0;
    // Saved because unlink() may change errno. After link() the temporary is a second name of the
    // key file, so removing it leaves the key; after rename() it is already gone.
    const int placeError = errno;
    ::unlink(nativeTemporary.constData());
    if (placed)
        return key;
    // Another process placed its key between the exists test and link(). Its key is read and the
    // one made here dropped, so both work with the same key.
    if (!exists && placeError == EEXIST)
        return Read(path, failure);
    // Put back for SystemError, which takes its text from errno.
    errno = placeError;
    failure = SystemError(QStringLiteral("Cannot store the key file"), path);
    return QByteArray();
}

} // namespace SecretStoreKey
