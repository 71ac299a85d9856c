/*
 * Keeps a fusion's decoded colour shots and moves them between three forms: raw B, G, R, A pixels
 * in m_shots, JPEG copies in m_compressedShots, and the first list, which is compressed in place.
 * Decoded shots enter through AddShot, which checks sizes and ties each shot's image view to the
 * bytes in its record. ComputeShotColors fills the compressed list from the decoded one, and
 * ReloadShotImages goes the other way. The remaining code binds the preset to the tracker, rounds
 * vertex budgets and counts textures from the backup mesh.
 */
#include "Sources/Mesh/Fusion/OrbFusion.h"

#include "Sources/Mesh/Fusion/OrbFusionWorker.h"

#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Mesh/Texturing/TextureDenoise.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cstring>

// Outside any namespace, as the resource's registration function is.
static void RegisterFusionResources()
{
    // The watermark sits in a static library, whose resource object file the
    // linker drops unless something refers to it.
    Q_INIT_RESOURCE(fusion_logo);
}

namespace {


// Limits a side to 2^20, so width * height * 4 is at most 2^42 and fits int64_t, and a row of
// 4-byte pixels fits int. Callers test the sides before they multiply.
constexpr int64_t kMaxShotSide = int64_t(1) << 20;

// The shot's data as an image: 4 bytes per pixel (B, G, R, A) or 3 (B, G, R).
QImage ShotAsImage(const FusionShot& shot)
{
    // The byte count alone picks the format: a 2 x 2 shot is read as B, G, R, A with 16 bytes and
    // as B, G, R with 12. Any other count gives a null image, which EncodeJpeg turns into false.
    const int64_t width = shot.Width(), height = shot.Height();
    if (width <= 0 || height <= 0 || width > kMaxShotSide || height > kMaxShotSide)
        return {};
    const uint64_t pixels = static_cast<uint64_t>(width * height);
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // QImage only wraps the given bytes here, so copy() is needed for the result to outlive the
    // shot's buffer.
    if (shot.data.size() == pixels * 4)
        return QImage(shot.data.data(), w, h, w * 4, QImage::Format_RGB32).copy();
    if (shot.data.size() == pixels * 3)
        return QImage(shot.data.data(), w, h, w * 3, QImage::Format_BGR888).copy();
    return {};
}

bool EncodeJpeg(const QImage& image, std::vector<uint8_t>& out)
{
    // Writes out only after a successful save, so a failed encode leaves the caller's vector as it
    // was.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPG", 100))
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// The image's pixels as a shot's bytes: B, G, R, A, rows without padding.
std::vector<uint8_t> ImageAsShotPixels(const QImage& source)
{
    // RGBA8888 fixes the byte order in memory as R, G, B, A on any platform; swapping red and blue
    // then gives B, G, R, A with alpha kept.
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888).rgbSwapped();
    const size_t rowBytes = static_cast<size_t>(image.width()) * 4;
    std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(image.height()));
    for (int row = 0; row < image.height(); ++row)
        std::memcpy(pixels.data() + rowBytes * static_cast<size_t>(row), image.constScanLine(row), rowBytes);
    return pixels;
}

} // namespace

const char* const OrbFusion::kLogoImagePath = ":/Revidovuz/icons/logo2.png";

OrbFusion::OrbFusion()
    : m_meshOps(this)
{
    // The operations keep working on m_mesh itself, whose address is fixed because a fusion can't
    // be copied.
    m_meshOps.SetMesh(&m_mesh);
}

OrbFusion::~OrbFusion()
{
    // Both workers are stopped while the members their runs use still exist, and the listeners
    // stay registered until then.
    StopMeshThread();
    StopTexturingThread();
    std::lock_guard<std::recursive_mutex> hold(m_listenersLock);
    m_listeners.clear();
}

int32_t OrbFusion::GetDeviceKind(int index) const
{
    return index >= 0 && index < static_cast<int>(m_deviceKinds.size()) ? m_deviceKinds[static_cast<size_t>(index)]
                                                                       : -1;
}

void OrbFusion::SetTracker(std::unique_ptr<FusionTracker> tracker)
{
    // The tracker holds the preset's bare address, so both this setter and SetPreset pass it on
    // again; either may be called first.
    m_tracker = std::move(tracker);
    if (m_tracker)
        m_tracker->SetPreset(m_preset.get());
}

void OrbFusion::SetPreset(std::shared_ptr<const Preset> preset)
{
    m_preset = std::move(preset);
    if (m_tracker)
        m_tracker->SetPreset(m_preset.get());
}

void OrbFusion::SetCalibration(std::unique_ptr<MultiFusionCalibration> calibration)
{
    m_calibration = std::move(calibration);
}

const CutData* OrbFusion::GetSelectedCutData() const
{
    // The serial is looked up on each call, so a calibration set later is searched with the same
    // selection.
    if (!m_calibration || m_selectedCut.empty())
        return nullptr;
    return m_calibration->FindBySerial(m_selectedCut);
}

const vmesh::ShotImage* OrbFusion::GetShot(int index) const
{
    if (index < 0 || index >= GetShotCount())
        return nullptr;
    return &m_shots[static_cast<size_t>(index)].image;
}

uint8_t* OrbFusion::GetShotPixels(int index, int64_t& width, int64_t& height)
{
    width = 0;
    height = 0;
    if (index < 0 || index >= GetShotCount())
        return nullptr;
    StoredShot& stored = m_shots[static_cast<size_t>(index)];
    width = stored.image.width;
    height = stored.image.height;
    return stored.record.data.data();
}

const FusionShot* OrbFusion::GetShotRecord(int index) const
{
    if (index < 0 || index >= GetShotCount())
        return nullptr;
    return &m_shots[static_cast<size_t>(index)].record;
}

int64_t OrbFusion::GetShotByteCount(int index) const
{
    const FusionShot* shot = GetShotRecord(index);
    return shot != nullptr ? static_cast<int64_t>(shot->data.size()) : 0;
}

int32_t OrbFusion::GetShotKind(int index) const
{
    const FusionShot* shot = GetShotRecord(index);
    return shot != nullptr ? shot->GetKind() : 0;
}

void OrbFusion::DenoiseShots()
{
    if (DenoisesShots())
        TextureDenoise::FilterShots(DenoisedShots());
}

bool OrbFusion::DenoisesShots() const { return !m_preset || m_preset->SharpenAndDenoiseTextures; }

std::vector<TextureDenoise::Shot> OrbFusion::DenoisedShots()
{
    // The entries point straight into m_shots, so filtering changes the decoded shots in place.
    // They must not be used after the list is cleared or reloaded.
    std::vector<TextureDenoise::Shot> shots;
    for (int i = 0; i < GetShotCount(); ++i) {
        TextureDenoise::Shot shot;
        shot.pixels = GetShotPixels(i, shot.width, shot.height);
        shot.kind = GetShotKind(i);
        if (shot.pixels != nullptr && GetShotByteCount(i) == shot.width * shot.height * 4)
            shots.push_back(shot);
    }
    return shots;
}

bool OrbFusion::AddShot(int64_t width, int64_t height, std::vector<uint8_t> pixels, int32_t kind)
{
    // The side tests come first and short-circuit, which keeps the product from overflowing.
    // Nothing is appended until all tests pass.
    if (width <= 0 || height <= 0 || width > kMaxShotSide || height > kMaxShotSide
        || static_cast<uint64_t>(pixels.size()) != static_cast<uint64_t>(width * height * 4))
        return false;
    m_shots.emplace_back();
    StoredShot& shot = m_shots.back();
    shot.record.SetSize(static_cast<int32_t>(width), static_cast<int32_t>(height));
    shot.record.SetData(std::move(pixels));
    shot.record.SetKind(kind);
    // The view borrows the record's buffer, so it is set only once the record holds its bytes.
    // Anything that replaces those bytes must set this pointer again.
    shot.image.pixels = shot.record.data.data();
    shot.image.width = width;
    shot.image.height = height;
    return true;
}

void OrbFusion::ClearShots() { m_shots.clear(); }

bool OrbFusion::GetLogoImageSize(int& width, int& height)
{
    // The resource must be registered before QImage opens the path. Each successful call appends
    // one more logo shot.
    RegisterFusionResources();
    width = height = 0;
    const QImage logo(QString::fromLatin1(kLogoImagePath));
    if (logo.isNull() || !AddShot(logo.width(), logo.height(), ImageAsShotPixels(logo), FusionShot::kLogoShot))
        return false;
    width = logo.width();
    height = logo.height();
    return true;
}

void OrbFusion::ClampVertexBudget(int& budget) const
{
    // The default returns at once, without rounding or clamping.
    if (budget == 0) {
        budget = m_preset && m_preset->RemeshingVertexBudget > 0 ? m_preset->RemeshingVertexBudget
                                                                : kDefaultVertexBudget;
        return;
    }
    if (!m_preset)
        return;
    // With a step of 5000 and a range of 20000 to 100000, 12345 becomes 10000 and is then raised
    // to 20000. Clamping comes last, so a limit that is no multiple of the step can still be the
    // result.
    if (m_preset->RemeshingVertexBudgetStep > 0)
        budget -= budget % m_preset->RemeshingVertexBudgetStep;
    budget = std::max(budget, m_preset->RemeshingMinVertexBudget);
    budget = std::min(budget, m_preset->RemeshingMaxVertexBudget);
}

void OrbFusion::UpdateTextureCount()
{
    if (!m_backupMesh) {
        m_textureCount = 0;
        return;
    }
    // Tag t draws from shot t + 1, and shot 0 is the placeholder, so a highest tag of 3 needs
    // shots 0 to 4: five textures. With two first shots the other bound is 3, and 5 wins.
    int highest = -1;
    for (const OrbMesh::Face& face : m_backupMesh->Faces())
        highest = std::max(highest, face.tag);
    m_textureCount = std::max(std::max(highest + 2, 0), static_cast<int>(m_firstShots.size()) + 1);
}

bool OrbFusion::ComputeShotColors()
{
    bool ok = true;
    // A first-list shot that fails to encode stays uncompressed and the loop goes on; the final
    // result is then false, though the stored list is still rebuilt.
    for (FusionShot& shot : m_firstShots) {
        if (shot.IsCompressed())
            continue;
        std::vector<uint8_t> jpeg;
        if (!EncodeJpeg(ShotAsImage(shot), jpeg)) {
            ok = false;
            continue;
        }
        shot.SetData(std::move(jpeg));
        shot.SetCompressed(true);
    }
    // The new list is built aside, so a camera shot that fails to encode leaves m_compressedShots
    // unchanged. First-list shots compressed above stay compressed.
    std::vector<FusionShot> compressed;
    compressed.reserve(m_shots.size());
    for (const StoredShot& decoded : m_shots) {
        FusionShot shot = decoded.record;
        if (shot.GetKind() != FusionShot::kCameraShot) {
            shot.SetCompressed(false); // the record already holds its own copy of the pixels
            compressed.push_back(std::move(shot));
            continue;
        }
        std::vector<uint8_t> jpeg;
        if (!EncodeJpeg(ShotAsImage(decoded.record), jpeg))
            return false;
        shot.SetData(std::move(jpeg));
        shot.SetCompressed(true);
        compressed.push_back(std::move(shot));
    }
    m_compressedShots = std::move(compressed);
    return ok;
}

bool OrbFusion::ReloadShotImages()
{
    // With nothing stored, the decoded shots are kept and the call succeeds. Otherwise the clear
    // below ends the life of pixel pointers handed out earlier.
    if (m_compressedShots.empty())
        return true;
    m_shots.clear();
    for (const FusionShot& shot : m_compressedShots) {
        if (!shot.IsCompressed()) {
            // AddShot takes its pixels by value, so the stored shot keeps its own bytes and can be
            // reloaded again.
            if (!AddShot(shot.Width(), shot.Height(), shot.data, shot.GetKind())) {
                m_shots.clear();
                return false;
            }
            continue;
        }
        // The size comes from the decoded JPEG, not from the stored record. The length is capped
        // because it is passed to Qt as an int.
        QImage image;
        if (shot.data.empty()
            || !image.loadFromData(shot.data.data(), static_cast<int>(std::min<size_t>(shot.data.size(), INT32_MAX)),
                                   "JPG")) {
            m_shots.clear();
            return false;
        }
        // Only camera shots are stored as JPEG (files from before shot kinds
        // were kept have no kind in the record).
        if (!AddShot(image.width(), image.height(), ImageAsShotPixels(image), FusionShot::kCameraShot)) {
            m_shots.clear();
            return false;
        }
    }
    return true;
}
