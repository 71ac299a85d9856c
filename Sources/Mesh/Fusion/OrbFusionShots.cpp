// The fusion's colour shot lists: captured, decoded and stored.
#include "Sources/Mesh/Fusion/FusionShotPixels.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <cstring>

using namespace fusionshots;

namespace {

// Moves a fusion's colour shots through three lists: m_firstShots takes them as captured, m_shots
// holds them decoded to pixels, and m_compressedShots holds the copies made for storing. AddShot
// fills the first, DecodeCapturedShots feeds the second through DecodeShotImage, and
// PrepareStoredShots builds the third from the second. UpdateShotMark derives m_shotMark from the
// backup mesh and the captured count; TrimShotsToMark and AppendStoredShotsAfterMark then cut or
// extend the later lists at that index.
constexpr int kPlaceholderSide = 64;

FusionShot Placeholder(int32_t kind)
{
    FusionShot shot = FusionShot::Default();
    shot.SetSize(kPlaceholderSide, kPlaceholderSide);
    shot.SetKind(kind);
    return shot;
}

} // namespace

void OrbFusion::AppendDecoded(FusionShot shot)
{
    std::lock_guard<std::mutex> hold(m_shotsLock);
    m_shots.emplace_back();
    StoredShot& stored = m_shots.back();
    // The record is moved in before its pixel address is taken, because image only borrows the
    // record's buffer. Replacing record.data afterwards would leave image pointing at freed
    // memory.
    stored.record = std::move(shot);
    stored.image.pixels = stored.record.data.data();
    stored.image.width = stored.record.Width();
    stored.image.height = stored.record.Height();
}

bool OrbFusion::AddShot(const uint8_t* bytes, size_t length, int format, FusionShot shot)
{
    // JPEG bytes are kept as they came and decoded later by DecodeCapturedShots. Other formats
    // become pixels here, so a failed decode keeps the shot out of the list.
    if (format == kJpeg) {
        if (bytes == nullptr || length == 0 || length > static_cast<size_t>(INT32_MAX))
            return false;
        shot.SetData(std::vector<uint8_t>(bytes, bytes + length));
        shot.SetCompressed(true);
    } else if (!DecodeShotPixels(bytes, length, format, shot)) {
        return false;
    }
    std::lock_guard<std::mutex> hold(m_shotsLock);
    m_firstShots.push_back(std::move(shot));
    return true;
}

bool OrbFusion::DecodeShotImage(const uint8_t* bytes, size_t length, int format, FusionShot shot)
{
    if (!DecodeShotPixels(bytes, length, format, shot))
        return false;
    AppendDecoded(std::move(shot));
    return true;
}

bool OrbFusion::DecodeCapturedShots()
{
    bool ok = true;
    for (const FusionShot& captured : m_firstShots) {
        FusionShot copy = captured;
        copy.data.clear();
        // The call stands before ok in the expression so that one failed shot does not keep the
        // rest from being decoded. m_shots is not cleared first, so a second run appends the shots
        // again.
        ok = DecodeShotImage(captured.data.data(), captured.data.size(), captured.IsCompressed() ? kJpeg : kInternal,
                             std::move(copy))
             && ok;
    }
    return ok;
}

void OrbFusion::AddBlackShot()
{
    const std::vector<uint8_t> pixels(kPlaceholderSide * kPlaceholderSide * 4, 0);
    DecodeShotImage(pixels.data(), pixels.size(), kInternal, Placeholder(FusionShot::kBlackShot));
}

bool OrbFusion::AddPageShot(const uint8_t* pixels, size_t length, int width, int height)
{
    FusionShot shot = FusionShot::Default();
    shot.SetSize(width, height);
    shot.SetKind(FusionShot::kPageShot);
    return DecodeShotImage(pixels, length, kInternal, std::move(shot));
}

void OrbFusion::AddGreyShot()
{
    const std::vector<uint8_t> pixels(kPlaceholderSide * kPlaceholderSide * 4, 180);
    DecodeShotImage(pixels.data(), pixels.size(), kInternal, Placeholder(FusionShot::kGreyShot));
}

bool OrbFusion::PrepareStoredShots()
{
    bool ok = true;
    // Captured shots are compressed in place. A failure is only remembered in ok, so false can
    // also come back after m_compressedShots was replaced.
    for (FusionShot& captured : m_firstShots)
        if (!captured.IsCompressed())
            ok = EncodeShotJpeg(captured, captured) && ok;
    std::vector<FusionShot> stored;
    stored.reserve(m_shots.size());
    for (const StoredShot& decoded : m_shots) {
        FusionShot copy = decoded.record;
        // Only camera shots are turned into JPEG; placeholders and page shots are stored with the
        // data they already have.
        if (copy.GetKind() == FusionShot::kCameraShot && !EncodeShotJpeg(decoded.record, copy))
            return false; // the stored list stays as it was
        stored.push_back(std::move(copy));
    }
    m_compressedShots = std::move(stored);
    return ok;
}

void OrbFusion::AppendStoredShotsAfterMark()
{
    if (m_compressedShots.empty())
        return;
    // With a mark of 3 and five decoded shots, shots 3 and 4 are appended, uncompressed. The index
    // counts in m_shots, so the two lists line up only if the stored list ends at the mark
    // beforehand.
    for (size_t i = static_cast<size_t>(std::max<int64_t>(m_shotMark, 0)); i < m_shots.size(); ++i)
        m_compressedShots.push_back(m_shots[i].record);
}

bool OrbFusion::SaveShotImages(const QString& folder) const
{
    for (size_t i = 0; i < m_firstShots.size(); ++i) {
        const FusionShot& captured = m_firstShots[i];
        FusionShot decoded = captured;
        if (!DecodeShotPixels(captured.data.data(), captured.data.size(),
                              captured.IsCompressed() ? kJpeg : kInternal, decoded))
            return false;
        // The image wraps the decoded buffer without copying it, so decoded has to outlive image.
        const QImage image(decoded.data.data(), decoded.Width(), decoded.Height(), decoded.Width() * 4,
                           QImage::Format_RGB32);
        // Names run 00000.bmp, 00001.bmp and so on; the zero padding makes name order equal shot
        // order, which LoadShotImages relies on.
        const QString name = QString("%1.bmp").arg(static_cast<qulonglong>(i), 5, 10, QChar('0'));
        if (!image.save(folder + "/" + name))
            return false;
    }
    return true;
}

bool OrbFusion::LoadShotImages(const QString& folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    // Files are matched to shots by position alone, so one extra file in the folder makes the
    // whole load fail.
    if (files.size() != static_cast<int>(m_firstShots.size()))
        return false;
    // All images are read and checked before any shot changes.
    std::vector<std::vector<uint8_t>> pixels;
    for (int k = 0; k < files.size(); ++k) {
        QImage image(files[k].filePath());
        const FusionShot& shot = m_firstShots[static_cast<size_t>(k)];
        if (image.isNull() || image.width() != shot.Width() || image.height() != shot.Height())
            return false;
        image = image.convertToFormat(QImage::Format_ARGB32);
        std::vector<uint8_t> bytes(static_cast<size_t>(image.width()) * image.height() * 4);
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(&bytes[static_cast<size_t>(y) * image.width() * 4], image.constScanLine(y),
                        static_cast<size_t>(image.width()) * 4);
        pixels.push_back(std::move(bytes));
    }
    for (size_t k = 0; k < pixels.size(); ++k) {
        m_firstShots[k].SetData(std::move(pixels[k]));
        // The new data is plain pixels, so the flag must be cleared or DecodeCapturedShots would
        // read it as JPEG.
        m_firstShots[k].SetCompressed(false);
    }
    return true;
}

void OrbFusion::RemoveLastCapturedShot()
{
    if (!m_firstShots.empty())
        m_firstShots.pop_back();
}

void OrbFusion::TrimShotsToMark()
{
    if (m_shotMark <= 0)
        return;
    const size_t mark = static_cast<size_t>(m_shotMark);
    if (mark < m_compressedShots.size())
        m_compressedShots.resize(mark);
    // Dropping a shot frees the pixels its image points at, hence the lock. A list already shorter
    // than the mark is left alone.
    std::lock_guard<std::mutex> hold(m_shotsLock);
    while (mark < m_shots.size())
        m_shots.pop_back();
}

void OrbFusion::UpdateShotMark()
{
    if (!m_backupMesh) {
        m_shotMark = 0;
        return;
    }
    const int64_t captured = static_cast<int64_t>(m_firstShots.size()) + 1;
    if (m_backupMesh->Faces().empty()) {
        m_shotMark = captured;
        return;
    }
    int highest = INT32_MIN;
    for (const OrbMesh::Face& face : m_backupMesh->Faces())
        highest = std::max(highest, face.tag);
    // With five captured shots the floor is 6: a highest tag of 7 gives 9, while a highest tag of
    // 3 gives 5 and is raised to 6. Widening before adding 2 avoids overflow for a very large tag.
    m_shotMark = std::max(static_cast<int64_t>(highest) + 2, captured);
}
