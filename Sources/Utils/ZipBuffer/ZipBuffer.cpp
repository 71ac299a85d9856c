/*
 * Builds and unpacks ZIP archives in memory by running QuaZip on a QBuffer over one shared byte
 * array. For reading, the array is filled by SetData or LoadFromFile, then Open(Reading) precedes
 * ReadFile or ExtractAll. For writing, Open(Writing) empties the array, AddFile adds entries and
 * Close completes the archive, after which GetData or SaveToFile hands it on. The static helpers
 * run these sequences on a local ZipBuffer and return an empty pointer on failure.
 */
#include "Sources/Utils/ZipBuffer/ZipBuffer.h"

#include <QDateTime>
#include <QFile>
#include <QtGlobal>

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>
#include <quazip5/quazipnewinfo.h>

#include <limits>

namespace {

// An entry or file must fit in one QByteArray; larger ones (or a damaged
// size) fail instead of exhausting memory.
constexpr qint64 kMaxBytes = std::numeric_limits<int>::max() - (1 << 20);
constexpr qint64 kReadChunk = 65536;

} // namespace

ZipBuffer::ZipBuffer()
    : m_data(std::make_shared<QByteArray>())
    , m_archive(std::make_unique<QuaZip>())
{
    // The buffer keeps a pointer to this one QByteArray, so later code replaces its contents and
    // leaves m_data itself pointing to the same object.
    m_buffer.setBuffer(m_data.get());
    m_archive->setIoDevice(&m_buffer);
}

// The archive works on m_buffer, so it is closed and destroyed before the buffer is closed.
ZipBuffer::~ZipBuffer()
{
    Close();
    m_archive.reset();
    m_buffer.close();
}

// Returns false so that callers can record the reason and leave in one statement.
bool ZipBuffer::Fail(const QString& message)
{
    m_lastError = message;
    return false;
}

bool ZipBuffer::Open(int mode)
{
    if (m_mode != Closed)
        return Fail("Zip buffer already opened");
    if (mode != Reading && mode != Writing)
        return false;
    if (mode == Writing)
        m_data->clear(); // a new archive from the start of the array
    const bool opened = m_archive->open(mode == Reading ? QuaZip::mdUnzip : QuaZip::mdCreate);
    if (!opened || m_archive->getZipError() != 0) {
        // A failed attempt closes what it opened and leaves m_mode at Closed, so Open can be
        // called again.
        if (opened)
            m_archive->close();
        m_buffer.close();
        return Fail("Couldn't open zip buffer");
    }
    m_mode = mode;
    return true;
}

bool ZipBuffer::Close()
{
    if (m_mode == Closed)
        return true;
    // QuaZip writes the comment when the archive is closed, so it has to be set before that.
    m_archive->setComment("Revidovuz");
    m_archive->close();
    // The mode goes back to Closed even when closing reports an error; the result tells the caller
    // about it.
    m_mode = Closed;
    return m_archive->getZipError() == 0;
}

// Refused while writing, because the array is then the output of the open archive. Otherwise the
// bytes are assigned into the existing array, so holders of an earlier GetData pointer see the new
// contents.
bool ZipBuffer::SetData(const QByteArray& bytes)
{
    if (m_mode == Writing)
        return Fail("Incorrect mode");
    *m_data = bytes;
    return true;
}

// Shares the array instead of copying it. After writing, call Close first: the central directory,
// without which the archive cannot be read, is written there.
std::shared_ptr<QByteArray> ZipBuffer::GetData() const
{
    return m_data;
}

bool ZipBuffer::AddFile(const QString& name, const QByteArray& bytes)
{
    if (m_mode != Writing)
        return Fail("Incorrect mode. Expect Write mode");
    if (name.isEmpty())
        return Fail("Incorrect file name.");
    QuaZipFile file(m_archive.get());
    QuaZipNewInfo info(name);
    info.dateTime = QDateTime::currentDateTime();
    // The negative window bits select raw deflate without a zlib header, which is the form ZIP
    // entries use.
    if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION, false, -MAX_WBITS,
                   DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY))
        return Fail(QString("Couldn't open %1 in zip buffer").arg(QString::fromUtf8(name.toUtf8())));
    if (file.write(bytes) != bytes.size())
        return Fail(QString("Couldn't write to %1 in zip buffer").arg(name));
    // Closing finishes the compressed data and the entry's record, so the error is checked after
    // it, not just after write.
    file.close();
    if (file.getZipError() != 0)
        return Fail(QString("Couldn't write to %1 in zip buffer").arg(name));
    return true;
}

std::optional<QByteArray> ZipBuffer::ReadFile(const QString& name)
{
    if (m_mode != Reading) {
        Fail("Incorrect mode. Expect Read mode");
        return std::nullopt;
    }
    QuaZipFile file(m_archive.get());
    // csDefault follows the platform: names match without regard to case on Windows and with
    // regard to case on Unix.
    if (!m_archive->setCurrentFile(name, QuaZip::csDefault) || !file.open(QIODevice::ReadOnly)
        || file.getZipError() != 0) {
        Fail("Couldn't open zip buffer");
        return std::nullopt;
    }
    // Deflate never expands more than about 1032 times; a size beyond that
    // (or beyond one array) is a damaged or hostile entry.
    const qint64 size = file.usize();
    // An entry of 10 compressed bytes may claim up to 10 * 1032 + 1024 = 11344 bytes; the added
    // 1024 leaves room for very small entries.
    if (size < 0 || size > kMaxBytes || size > file.csize() * 1032 + 1024) {
        file.close();
        Fail("Couldn't read zip buffer");
        return std::nullopt;
    }
    QByteArray bytes;
    QBuffer output(&bytes);
    if (!output.open(QIODevice::WriteOnly)) {
        file.close();
        Fail("Couldn't open zip output buffer");
        return std::nullopt;
    }
    bool readOk = true;
    for (;;) {
        const QByteArray chunk = file.read(kReadChunk);
        // An empty chunk means either the end of the entry or a read error; the error state taken
        // after the loop tells them apart.
        if (chunk.isEmpty())
            break;
        // Checked before the chunk is stored, so the result never grows beyond the size the entry
        // declares.
        if (bytes.size() + qint64(chunk.size()) > size) {
            readOk = false;
            break;
        }
        output.write(chunk);
    }
    // Taken before close(), which reports a result of its own that is checked separately.
    const bool readError = file.getZipError() != 0;
    // Closing the entry checks its CRC: damaged data must not read as good.
    file.close();
    if (!readOk || readError || file.getZipError() != 0) {
        Fail("Couldn't read zip buffer");
        return std::nullopt;
    }
    output.close();
    return bytes;
}

// Entries that cannot be read are left out without failing the call, and LastError then holds the
// reason for the last of them. The caller's list is cleared only once the mode and the data have
// been checked.
bool ZipBuffer::ExtractAll(std::vector<Entry>& entries)
{
    if (m_mode != Reading)
        return Fail("Incorrect mode. Expect Read mode");
    if (m_data->isEmpty())
        return Fail("The zip file is empty");
    entries.clear();
    for (const QString& name : m_archive->getFileNameList()) {
        if (auto bytes = ReadFile(name))
            entries.push_back({name, std::make_shared<QByteArray>(std::move(*bytes))});
    }
    return !entries.empty();
}

bool ZipBuffer::LoadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(QString("Couldn't open file %1").arg(QString::fromLocal8Bit(path.toLocal8Bit())));
    // Checked before readAll, so an oversized file is refused without being loaded.
    if (file.size() > kMaxBytes)
        return Fail(QString("Couldn't open file %1").arg(path));
    *m_data = file.readAll();
    file.close();
    return true;
}

bool ZipBuffer::SaveToFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fail(QString("Couldn't open file %1").arg(path));
    // A short write counts as a failure, and flush brings out errors still hidden by buffering.
    if (file.write(*m_data) != m_data->size() || !file.flush())
        return Fail(QString("Couldn't write data to file %1").arg(path));
    file.waitForBytesWritten(5000);
    file.close();
    // Looks once more after close(), which can itself fail to store data.
    if (file.error() != QFileDevice::NoError)
        return Fail(QString("Couldn't write data to file %1").arg(path));
    return true;
}

std::shared_ptr<QByteArray> ZipBuffer::UnzipSingleFile(const QByteArray& zip, const QString& name)
{
    ZipBuffer buffer;
    if (!buffer.SetData(zip) || !buffer.Open(Reading))
        return {};
    // A named entry is the only one tried: if it cannot be read the result is null, with no
    // fallback to another entry.
    if (!name.isEmpty()) {
        auto bytes = buffer.ReadFile(name);
        return bytes ? std::make_shared<QByteArray>(std::move(*bytes)) : nullptr;
    }
    // Only the first readable entry is wanted: the rest are never inflated,
    // however many and however large a damaged or hostile archive names.
    const QStringList names = zip.isEmpty() ? QStringList() : buffer.m_archive->getFileNameList();
    for (const QString& entry : names) {
        auto bytes = buffer.ReadFile(entry);
        // An unreadable entry is passed over, so the result may come from a later one.
        if (!bytes)
            continue;
        if (names.size() > 1)
            qWarning("Warning: Archive contains more than one file. Only first file will be extracted");
        return std::make_shared<QByteArray>(std::move(*bytes));
    }
    qWarning("Error: Can't extract files");
    return nullptr;
}

// The first failure stops all further adding, and the result is then empty rather than a partial
// archive. Leading files come before the companions in the archive.
std::shared_ptr<QByteArray> ZipBuffer::ZipAll(const std::vector<NamedBytes>& leading,
                                              const QList<QByteArray>& companionBytes,
                                              const QStringList& companionNames)
{
    ZipBuffer buffer;
    if (!buffer.Open(Writing))
        return {};
    bool ok = true;
    for (const NamedBytes& file : leading)
        if (ok)
            ok = buffer.AddFile(file.name, file.bytes);
    // Names lead; a name without bytes fails instead of reading past them.
    for (int i = 0; ok && i < companionNames.size(); ++i)
        ok = i < companionBytes.size() && buffer.AddFile(companionNames[i], companionBytes[i]);
    // Close runs even after a failed AddFile, and it must come before GetData so that the array
    // holds a finished archive.
    const bool closed = buffer.Close();
    if (!ok || !closed)
        return {};
    return buffer.GetData();
}

std::shared_ptr<QByteArray> ZipBuffer::ZipSingleFile(const NamedBytes& file)
{
    return ZipAll({file}, {}, {});
}

std::shared_ptr<QByteArray> ZipBuffer::ZipFiles(const FileWithCompanions& files)
{
    // NamedBytes holds the bytes first and the name second, so the order inside the braces
    // matters.
    return ZipAll({{files.mainBytes, files.mainName}}, files.companionBytes, files.companionNames);
}

std::shared_ptr<QByteArray> ZipBuffer::ZipFiles(const NamedBytes& first, const NamedBytes& second,
                                                const QList<QByteArray>& companionBytes,
                                                const QStringList& companionNames)
{
    return ZipAll({first, second}, companionBytes, companionNames);
}
