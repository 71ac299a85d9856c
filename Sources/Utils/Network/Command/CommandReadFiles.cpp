// Files a peer sends: an extension packet, data packets, a close packet.
// A file is written as ".part" and takes its name only when it is closed
// whole, so a link lost mid-file or a short file leaves no clip under a
// clip's name.
#include "Sources/Utils/Network/Command/CommandRead.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/Command/CommandReadInput.h"
#include "Sources/Utils/Network/Command/ReadBlock.h"
#include "Sources/Utils/Network/NetLog.h"
#include "Sources/Utils/Network/NetReceiver.h"
#include "Sources/Utils/PathContainment/ContainedPath.h"
#include "Sources/Utils/Threads/TimestampName.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

CommandRead::Step CommandRead::ReadFile(ReadBlock& block, Input& in)
{
    if (block.receivingFile && !block.inExtensionPacket) {
        if (block.received == 0) {
            if (block.announcedSize < 0)
                block.announcedSize = block.totalSize;
            if (block.totalSize != block.announcedSize || block.writtenSize + block.dataSize > block.announcedSize)
                return Refuse(block, "file size");
        }
        char piece[65536];
        while (block.received < block.dataSize) {
            const std::int64_t n = std::min<std::int64_t>(
                {block.dataSize - block.received, in.Available(), static_cast<std::int64_t>(sizeof(piece))});
            if (n < 1)
                return Step::Incomplete;
            const std::int64_t got = in.ReadSome(piece, n);
            block.received += got;
            if (!block.file || block.file->write(piece, got) != got)
                block.fileWhole = false;
            block.writtenSize += got;
        }
        return Step::Complete;
    }

    if (!block.inExtensionPacket) {
        NetLog::Instance().Log(1, "-----Read File");
        block.inExtensionPacket = true;
        block.extensionLength = -1;
        block.extensionBytes.clear();
    }
    if (block.received < 4) {
        std::int32_t length = 0;
        if (!in.ReadInt32(length))
            return Step::Incomplete;
        if (length < 0 || length > netpacket::kMaxSerialBytes || length + 4 > block.dataSize) {
            NetLog::Instance().Log(1, "Error in file resolution length");
            return Refuse(block, "extension length");
        }
        block.extensionLength = length;
        block.received = 4;
    }
    const std::int64_t extensionEnd = 4 + block.extensionLength;
    while (block.received < extensionEnd) {
        char piece[netpacket::kMaxSerialBytes];
        const std::int64_t n = std::min(extensionEnd - block.received, in.Available());
        if (n < 1)
            return Step::Incomplete;
        const std::int64_t got = in.ReadSome(piece, n);
        block.extensionBytes.append(piece, static_cast<std::size_t>(got));
        block.received += got;
    }
    if (!block.receivingFile) {
        block.extension.Assign(block.extensionBytes.c_str());
        if (OpenReceivedFile(block) == Step::Refused)
            return Step::Refused;
    }
    // A packet longer than its extension: the rest has no meaning.
    if (SkipPayload(block, in, block.dataSize) != Step::Complete)
        return Step::Incomplete;
    block.inExtensionPacket = false;
    return Step::Complete;
}

CommandRead::Step CommandRead::OpenReceivedFile(ReadBlock& block)
{
    const std::string serial(block.serialNumber.CStr());
    const std::string extension(block.extension.CStr());
    if (m_hooks.acceptFile && !m_hooks.acceptFile(block.socket))
        return Refuse(block, "unrequested file");
    // A ':' names a stream of a file or a device on the stations' other
    // systems: a clip named with one is not the clip it claims to be.
    if (!vpath::IsPlainName(serial) || serial.find(':') != std::string::npos)
        return Refuse(block, "file serial");
    if (!extension.empty() && (!vpath::IsPlainName(extension) || extension.find(':') != std::string::npos))
        return Refuse(block, "file extension");
    const QString folder = ReceiveFolder();
    QDir().mkpath(folder);
    const std::string stem = serial + "_" + TimestampName(QStringLiteral("_")).toStdString();
    const std::string suffix = extension.empty() ? std::string() : "." + extension;
    std::string path;
    if (!vpath::ContainedPath(folder.toStdString(), stem + suffix, path))
        return Refuse(block, "file name");
    block.finalPath = QString::fromStdString(path);
    // The stamp has whole seconds: a second file of the same device and
    // kind within one second takes a numbered name, never the first's.
    for (int copy = 1; QFile::exists(block.finalPath) || QFile::exists(block.finalPath + QStringLiteral(".part"));
         ++copy) {
        if (!vpath::ContainedPath(folder.toStdString(), stem + "_" + std::to_string(copy) + suffix, path))
            return Refuse(block, "file name");
        block.finalPath = QString::fromStdString(path);
    }
    block.partPath = block.finalPath + QStringLiteral(".part");
    block.file = std::make_unique<QFile>(block.partPath);
    block.receivingFile = true;
    block.fileWhole = true;
    block.announcedSize = -1;
    block.writtenSize = 0;
    if (!block.file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        LogHub::Log(QStringLiteral("Can't write the received file %1").arg(block.partPath), false);
        block.fileWhole = false;
        block.file.reset();
    }
    block.openedAtMs = QDateTime::currentMSecsSinceEpoch();
    return Step::Complete;
}

CommandRead::Step CommandRead::CloseFile(ReadBlock& block)
{
    // The extension state is per socket; the next file starts afresh.
    block.extensionLength = -1;
    block.extension.SetLength(0);
    block.inExtensionPacket = false;
    if (!block.receivingFile)
        return Step::Complete;
    block.receivingFile = false;
    bool whole = block.fileWhole && block.file != nullptr;
    // A file whose sender announced no data packet is whole at 0 bytes.
    if (block.announcedSize >= 0 && block.writtenSize != block.announcedSize)
        whole = false;
    QString path = block.partPath;
    if (block.file) {
        block.file->close();
        whole = whole && block.file->error() == QFileDevice::NoError;
        block.file.reset();
        // A short or damaged file keeps its ".part" name: under the clip's
        // name it would pass for a whole clip. An older file of that name
        // is never replaced.
        if (whole && !QFile::exists(block.finalPath) && QFile::rename(block.partPath, block.finalPath)) {
            path = block.finalPath;
        } else if (whole) {
            LogHub::Log(QStringLiteral("Can't name the received file %1").arg(block.finalPath), false);
            whole = false;
        }
    }
    m_lastFileWhole[block.socket] = whole;
    const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - block.openedAtMs;
    LogHub::Log(QStringLiteral("File received in %1 ms").arg(elapsed), false);
    if (!whole)
        LogHub::Log(QStringLiteral("The received file is incomplete and keeps its partial name: %1").arg(path), false);
    if (m_receiver)
        m_receiver->FileReceived(path.toStdWString(), block.serialNumber);
    return Step::Complete;
}
