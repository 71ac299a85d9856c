/*
 * Puts the input in a memory stream and asks for its codec name, its duration under two cuts and a
 * thumbnail, ignoring the results. A static Scratch sets up the temporary folder and the look-up
 * table on the first run, and later runs reuse them. Without the folder, each run returns at once.
 */
#include "formats/session/photo/PhotoVideo.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "video/arrays/VideoCut.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <vector>

// A stored video as the photo session reads it: codec, length and the
// thumbnail through a whole look-up table named "invert".
namespace {

struct Scratch
{
    Scratch()
    {
        const QString root = QDir::tempPath() + QStringLiteral("/velmora-photovideo-fuzz");
        QDir().mkpath(root + QStringLiteral("/tables"));
        folder = vstreams::MakeTempFolder((root + QStringLiteral("/scratch")).toStdString());
        tables = root + QStringLiteral("/tables");
        QFile table(tables + QStringLiteral("/invert.lut"));
        // A missing file has size 0, so the table is written when it is absent or has the wrong
        // length. A full table is an 8-byte length followed by kLookUpTableSize bytes.
        if (table.size() != static_cast<qint64>(orbsession::video::kLookUpTableSize + 8) && table.open(QIODevice::WriteOnly)) {
            const uint64_t length = orbsession::video::kLookUpTableSize;
            table.write(reinterpret_cast<const char*>(&length), sizeof length);
            std::vector<char> bytes(static_cast<size_t>(length), '\x7f');
            table.write(bytes.data(), static_cast<qint64>(bytes.size()));
        }
    }
    std::shared_ptr<vstreams::ITempFolder> folder;
    QString tables;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Scratch scratch;
    if (!scratch.folder)
        return 0;
    auto stream = vstreams::OpenStdMemoryStream();
    stream->Write(reinterpret_cast<const char*>(data), static_cast<int64_t>(size));
    // Rewinds so that the first reader starts at the first byte of the input.
    stream->Seek(0);
    (void)orbsession::video::CodecName(stream, *scratch.folder);
    (void)vvideo::GetCutDuration(stream, {0, 9, {0, 5}});
    (void)vvideo::GetCutDuration(stream, {});
    (void)orbsession::video::Thumbnail(stream, *scratch.folder, scratch.tables);
    return 0;
}
