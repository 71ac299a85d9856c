/*
 * Carries frames out of a session and edited masks back into it. Exports build a lazy image array
 * and hand it to a packer or folder writer; imports go from an input check, whose indices select
 * the files, to a mask importer that fills the shared AR record. The session itself receives the
 * masks only through CommitMasks and the attributes through UpdateARSettings. SetSession has to
 * come first, because the jobs refuse to start until IsReady is true. Job callbacks store their
 * result in members and then reach the delegate through Tell.
 */
#include "screens/arfactory/interactor/HologramInteractor.h"

#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/vimage/IImageContainer.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "imageprocessing/vimageexport/ImageFolderWriter.h"
#include "imageprocessing/vimagezip/ImageZipPacker.h"
#include "Module/Filtering/View3DHelpers/View3DHelpers.h"
#include "screens/arfactory/checks/IInputFilesChecker.h"
#include "screens/arfactory/interactor/HologramSourceArrays.h"
#include "screens/arfactory/masks/MaskImporter.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"
#include "Sources/Utils/Threads/QueuedCall.h"
#include "Sources/Utils/vstreams/TempFolder.h"

#include <QFileInfo>

namespace {

// The export's PNG level: fast, the archive deflates them once more.
constexpr int kExportPngLevel = 1;

// The cast cuts the fraction off instead of rounding: 0.999 gives 99, so 100 appears only once the
// job reports the full 1.0. Binary rounding shows too, as 0.29 * 100.0 lies just under 29 and
// gives 28.
int Percent(double fraction)
{
    return static_cast<int>(fraction * 100.0);
}

// Reduces the importer's result types to the codes the class publishes. Types without a case, such
// as kFrameUnreadable and kBoundaryRefused, become Other, so a new importer type needs its own
// case here to be told apart.
int ToImportErrorCode(int type)
{
    switch (type) {
    case MaskImporter::Result::kCountMismatch:
        return HologramInteractor::InvalidImages;
    case MaskImporter::Result::kImageUnreadable:
        return HologramInteractor::InvalidImage;
    case MaskImporter::Result::kWrongSize:
        return HologramInteractor::InvalidImageSize;
    case MaskImporter::Result::kEmptyMask:
        return HologramInteractor::InvalidMaskBoundary;
    case MaskImporter::Result::kEmptyBoundary:
        return HologramInteractor::InvalidResultBoundary;
    case MaskImporter::Result::kWriteFailed:
        return HologramInteractor::WriteFailed;
    default:
        return HologramInteractor::Other;
    }
}

std::shared_ptr<VexaImgProc::ImgProcLib> Engine()
{
    return VexaImgProc::GetImgProcLib();
}

} // namespace

// toStdString() encodes as UTF-8, so the checker and the importer receive UTF-8 paths whatever the
// system's code page.
std::vector<std::string> ToStdStringVector(const QStringList& list)
{
    std::vector<std::string> result;
    result.reserve(static_cast<size_t>(list.size()));
    for (const QString& text : list)
        result.push_back(text.toStdString());
    return result;
}

// A null record is replaced by a fresh one, and no method resets the pointer later; that is why
// the rest of the class dereferences m_arData without a test. A record passed in stays shared with
// the caller, who sees the changes made here.
HologramInteractor::HologramInteractor(std::shared_ptr<ARSessionData> arData)
    : m_arData(arData ? std::move(arData) : std::make_shared<ARSessionData>())
{
}

HologramInteractor::~HologramInteractor()
{
    // The jobs' threads write the check result, the import error and the AR
    // record: they are joined before any of those goes.
    m_maskImporter.reset();
    m_inputChecker.reset();
    m_folderWriter.reset();
    m_zipPacker.reset();
}

void HologramInteractor::SetDelegate(std::weak_ptr<IHologramInteractorDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

std::shared_ptr<IHologramInteractorDelegate> HologramInteractor::Delegate() const
{
    return m_delegate.lock();
}

// Locking the weak pointer keeps the delegate alive for the whole call; once it has expired, the
// news is dropped. The local reference may turn out to be the last one. Letting it go on a job's
// thread would destroy the delegate and with it this interactor, whose destructor would then wait
// for the very thread it runs on, so the release is passed to the application thread.
void HologramInteractor::Tell(const std::function<void(IHologramInteractorDelegate&)>& call) const
{
    std::shared_ptr<IHologramInteractorDelegate> delegate = Delegate();
    if (!delegate)
        return;
    call(*delegate);
    // The delegate (the step's presenter) owns this interactor, and the jobs
    // tell it from their own threads.
    vexathread::ReleaseOnApplicationThread(std::move(delegate));
}

// Only a static object's session overwrites the record, and it does so in place, so other holders
// of the record see the new values. Masks, their use flag and their boundary are carried over
// together, since the boundary describes exactly those masks.
void HologramInteractor::SetSession(std::shared_ptr<orbsession::Photo3DSessionHandler> session)
{
    m_session = std::move(session);
    if (m_session && m_session->IsStaticObject()) {
        // Masks an earlier page imported (the background removal's) stay
        // in use with their boundary; the rest comes from the session.
        const ARSessionData imported = *m_arData;
        *m_arData = m_session->GetARSessionData();
        if (imported.masks) {
            m_arData->masks = imported.masks;
            m_arData->useMasksInAR = imported.useMasksInAR;
            m_arData->maskBoundary = imported.maskBoundary;
        }
    }
    // A negative time means that none has been chosen yet. It is replaced by the session's first
    // offered time, or by 0.0 without a session; a time of zero or more is kept.
    if (m_arData->autoRotationTime < 0.0)
        m_arData->autoRotationTime = m_session ? m_session->GetAutoRotationTimes()[0] : 0.0;
}

bool HologramInteractor::IsReady() const
{
    return m_session && m_session->GetTempFolder();
}

QString HologramInteractor::ExportPrefix(const QString& baseName)
{
    return baseName + QLatin1Char('_');
}

// Gives the width of the highest number when counting starts at zero: 100 frames end at 99 and
// need 2 digits, 101 frames end at 100 and need 3. Zero is handled apart because count - 1 would
// wrap round to the largest size_t.
int HologramInteractor::ExportDigits(size_t count)
{
    return count == 0 ? 1 : static_cast<int>(std::to_string(count - 1).size());
}

// A false return means that no run was started, so OnFinishExport does not follow. After true,
// success or failure is known only from that call.
bool HologramInteractor::ExportFramesToZip(const QString& target)
{
    if (!IsReady() || target.isEmpty())
        return false;
    const auto source = BuildSessionImages(m_session, HologramSourceFlags());
    if (!source || source->Count() == 0)
        return false;
    m_zipTarget = target;
    vimage::ImageZipPackerParams params;
    params.images = source;
    params.encoder = vimage::opencv::CreatePngEncoder(kExportPngLevel);
    params.scratch = m_session->GetTempFolder()->CreateTempFile(std::string(), false);
    params.zipPath = target.toStdString();
    params.digits = ExportDigits(source->Count());
    params.prefix = ExportPrefix(GetBaseName(QStringLiteral("image"))).toStdString();
    params.suffix = ".png";
    params.entryOptions = vzip::EntryOptions{true, 9, std::string()};
    // The callbacks hold a bare this pointer. That works because the destructor resets the packer,
    // which waits for its run, while the members are still there.
    params.onProgress = [this](double fraction) {
        Tell([&](IHologramInteractorDelegate& delegate) { delegate.OnExportProgress(Percent(fraction)); });
    };
    // Replacing a packer waits for its run.
    m_zipPacker.reset();
    m_zipPacker = vimage::CreateImageZipPacker(params);
    if (!m_zipPacker)
        return false;
    // The packer builds the archive beside the target and moves it over
    // the target only when complete, so a failed run keeps the old file.
    m_zipPacker->RunAsync([this](bool ok) {
        Tell([&](IHologramInteractorDelegate& delegate) { delegate.OnFinishExport(ok); });
    });
    return true;
}

bool HologramInteractor::ExportFramesToFolder(const QString& folder)
{
    if (!IsReady() || folder.isEmpty() || !FileUtils::EnsureDir(folder))
        return false;
    const auto source = BuildSessionImages(m_session, HologramSourceFlags());
    if (!source || source->Count() == 0)
        return false;
    vimage::ImageFolderWriterParams params;
    params.images = source;
    params.encoder = vimage::opencv::CreatePngEncoder(kExportPngLevel);
    params.digits = ExportDigits(source->Count());
    // The folder becomes part of the name prefix: folder "/out" and base name "ring" give
    // "/out/ring_", to which the number and the suffix are added.
    params.prefix = FileUtils::JoinPath(folder, ExportPrefix(GetBaseName(QStringLiteral("image")))).toStdString();
    params.suffix = ".png";
    params.onProgress = [this](double fraction) {
        Tell([&](IHologramInteractorDelegate& delegate) { delegate.OnExportProgress(Percent(fraction)); });
    };
    // Reset on its own line so that the earlier run has ended before the new writer exists. Plain
    // assignment would create the new writer first and only then destroy the old one.
    m_folderWriter.reset();
    m_folderWriter = vimage::CreateImageFolderWriter(params);
    if (!m_folderWriter)
        return false;
    m_folderWriter->RunAsync([this](bool ok) {
        Tell([&](IHologramInteractorDelegate& delegate) { delegate.OnFinishExport(ok); });
    });
    return true;
}

bool HologramInteractor::CheckInputZip(const QString& zipPath)
{
    // The kind and the path outlive the check: ImportMasksFromInput reads them later to open the
    // same input again.
    m_inputKind = 1;
    m_inputZipPath = zipPath;
    return RunInputCheck();
}

bool HologramInteractor::CheckInputFiles(const QStringList& files)
{
    m_inputKind = 0;
    m_inputFiles = files;
    return RunInputCheck();
}

bool HologramInteractor::RunInputCheck()
{
    if (!IsReady())
        return false;
    // The number of cached preview frames is the number of images the input is measured against;
    // it is 0 when the array cannot be made.
    const auto frames = CreatePreviewCacheArray(Engine());
    const size_t expected = frames ? frames->Count() : 0;
    const std::string baseName = GetBaseName(QString()).toStdString();
    // Replacing a checker waits for its run.
    m_inputChecker.reset();
    if (m_inputKind == 0)
        m_inputChecker = CreateInputFilesChecker(ToStdStringVector(m_inputFiles), expected, baseName);
    else
        m_inputChecker = CreateInputFilesChecker(m_inputZipPath.toStdString(), expected, baseName);
    if (!m_inputChecker)
        return false;
    m_inputChecker->StartCheck([this](const InputFilesCheckResult& result) {
        // Stored before the delegate is told, so that GetInputCheckResult already returns this
        // result inside OnFinishCheckInputFiles.
        m_checkResult = result;
        Tell([&](IHologramInteractorDelegate& delegate) { delegate.OnFinishCheckInputFiles(result.IsUsable()); });
    });
    return true;
}

// Gathers what both import routes share, and returns null when there is no ready session, no frame
// or no output file. Frame 0 supplies the frame size for the whole set.
std::shared_ptr<MaskImporterParams> HologramInteractor::MakeMaskImporterParams() const
{
    if (!IsReady())
        return nullptr;
    const auto engine = Engine();
    auto params = std::make_shared<MaskImporterParams>();
    params->frames = CreatePreviewCacheArray(engine);
    params->output = m_session->GetTempFolder()->CreateTempFile(std::string(), false);
    if (!params->frames || params->frames->Count() == 0 || !params->output)
        return nullptr;
    const auto first = params->frames->GetImage(0);
    if (!first)
        return nullptr;
    // The crop the exported frames were cut with.
    const QRectF crop = engine->GetTransform().Saved().crop;
    params->settings.frameWidth = first->Width();
    params->settings.frameHeight = first->Height();
    params->settings.cropX = crop.x();
    params->settings.cropY = crop.y();
    params->settings.cropWidth = crop.width();
    params->settings.cropHeight = crop.height();
    // The exported frames were turned, flipped and shifted; the masks go
    // back the other way.
    params->settings.pipeline.profile = BuildProcessingProfileJson(
        std::string(), BuildBlackBackgroundJson(), std::string(), BuildInverseTransformJson(*engine), std::string());
    return params;
}

bool HologramInteractor::ImportMasksFromInput()
{
    m_importError = ImportError();
    if (m_inputKind != 0 && m_inputKind != 1)
        return false;
    const auto params = MakeMaskImporterParams();
    if (!params)
        return false;
    // Joined before anything it reads changes.
    m_maskImporter.reset();
    if (m_inputKind == 0) {
        std::vector<std::string> files;
        // The indices set both the choice and the order of the files: {2, 0, 1} over a, b, c
        // passes on c, a, b. Each one is tested against the present list before use. For an
        // archive the indices go to the importer as they are.
        for (size_t index : m_checkResult.indices) {
            if (index >= static_cast<size_t>(m_inputFiles.size()))
                return false;
            files.push_back(m_inputFiles.at(static_cast<int>(index)).toStdString());
        }
        m_maskImporter = CreateMaskImporter(files, params->frames, params->output, params->settings);
    } else {
        m_maskImporter = CreateMaskImporter(m_inputZipPath.toStdString(), m_checkResult.indices, params->frames,
                                            params->output, params->settings);
    }
    return StartMaskImport();
}

bool HologramInteractor::ImportMasks(std::shared_ptr<vimage::IImageArray> masks)
{
    m_importError = ImportError();
    if (!masks)
        return false;
    const auto params = MakeMaskImporterParams();
    if (!params)
        return false;
    m_maskImporter.reset();
    m_maskImporter = CreateMaskImporter(std::move(masks), params->frames, params->output, params->settings);
    return StartMaskImport();
}

bool HologramInteractor::StartMaskImport()
{
    if (!m_maskImporter)
        return false;
    m_maskImporter->Start(
        [this](double fraction) {
            Tell([&](IHologramInteractorDelegate& delegate) { delegate.OnImportProgress(Percent(fraction)); });
        },
        [this](const MaskImporter::Result& result) {
            OnMasksImported(result.type, result.index, result.boundary, result.container);
        });
    return true;
}

// Called from the importer's completion callback. The record or the error is written before Tell,
// so the delegate can read either inside OnFinishImport. A failed import leaves the record's
// earlier masks, flag and boundary as they were. An index beyond the checked files gives an empty
// file name.
void HologramInteractor::OnMasksImported(int type, uint64_t index, const std::array<int32_t, 4>& boundary,
                                         std::shared_ptr<vimage::IImageContainer> container)
{
    if (type != MaskImporter::Result::kSuccess) {
        m_importError.fileIndex = index;
        m_importError.fileName = index < m_checkResult.files.size()
                                     ? QString::fromStdString(m_checkResult.files[static_cast<size_t>(index)])
                                     : QString();
        m_importError.code = ToImportErrorCode(type);
    } else {
        m_arData->useMasksInAR = true;
        m_arData->maskBoundary = boundary;
        m_arData->masks = std::move(container);
    }
    Tell([&](IHologramInteractorDelegate& delegate) { delegate.OnFinishImport(type == MaskImporter::Result::kSuccess); });
}

// HasMasks turns false through the missing container alone; useMasksInAR and maskBoundary keep
// their values. The session loses its masked mark, but SetUserMasks is not called here.
void HologramInteractor::ClearMasks()
{
    m_arData->masks.reset();
    m_importError = ImportError();
    if (m_session)
        m_session->SetARMasked(false);
}

void HologramInteractor::SetUseMasks(bool use)
{
    m_arData->useMasksInAR = use;
}

// Looks at the shared record, so it can be true before CommitMasks; HasUserMasks asks the session
// instead.
bool HologramInteractor::HasMasks() const
{
    return m_arData->useMasksInAR && m_arData->masks;
}

bool HologramInteractor::HasUserMasks() const
{
    return m_session && m_session->HasUserMasks();
}

bool HologramInteractor::UsesSourceMasks() const
{
    return m_session && m_session->HasSourceMasks() && m_session->GetUseSourceMasksForAR();
}

// Masks in the record win over the session's source masks, which count only when the session is
// set to use them for AR. With neither, the session is left alone and is not marked as unsaved.
void HologramInteractor::CommitMasks()
{
    if (!m_session || (!m_arData->masks && !UsesSourceMasks()))
        return;
    m_session->SetUserMasks(m_arData->masks ? m_arData->masks : m_session->GetSourceMasks());
    m_session->SetARMasked(true);
    m_session->SetSessionSaved(false);
}

void HologramInteractor::UpdateARSettings(double firstDimension, double secondDimension, double scaling,
                                          bool placeable, bool autoRotation, double autoRotationTime)
{
    if (!m_session)
        return;
    // The list is positional: GetWidth reads entry 0 and GetHeight entry 1. A second side is
    // therefore stored only after a first: (20, 30) gives {20, 30}, (20, 0) gives {20}, and (0,
    // 30) gives an empty list, as 30 alone would be read back as the width.
    m_arData->dimensions.clear();
    if (firstDimension > 0) {
        m_arData->dimensions.push_back(firstDimension);
        if (secondDimension > 0)
            m_arData->dimensions.push_back(secondDimension);
    }
    m_arData->placeable = placeable;
    m_arData->scaling = scaling;
    m_arData->autoRotation = autoRotation;
    m_arData->autoRotationTime = autoRotationTime;
    m_session->SetARSessionData(*m_arData);
    m_session->SetSessionSaved(false);
    // The record is read back so that it holds the values as the session keeps them. The masks
    // pointer is set aside and restored, so the read cannot replace masks that are not committed
    // yet.
    const auto masks = m_arData->masks;
    *m_arData = m_session->GetARSessionData();
    m_arData->masks = masks;
}

// Scales by the proportions of the mask boundary, taking the session's committed masks before
// those in the record. The boundary is measured before the frames are turned, so a quarter turn
// swaps its sides. With a boundary 200 wide and 100 high, a value of 50 gives 200 * 50 / 100 = 100
// unturned and 100 * 50 / 200 = 25 turned.
double HologramInteractor::ComputeOtherDimension(double value) const
{
    if (value < 0)
        return -1.0;
    std::array<int32_t, 4> boundary{};
    if (m_session && m_session->HasUserMasks())
        boundary = m_session->GetARSessionData().maskBoundary;
    else if (HasMasks())
        boundary = m_arData->maskBoundary;
    else
        return -1.0;
    // Both sizes serve as divisors below, so a zero side is refused here along with negative
    // values.
    if (boundary[0] < 0 || boundary[1] < 0 || boundary[2] <= 0 || boundary[3] <= 0)
        return -1.0;
    const double width = boundary[2];
    const double height = boundary[3];
    if (IsSavedRotationQuarterTurn(*Engine()))
        return height * value / width;
    return width * value / height;
}

double HologramInteractor::GetWidth() const
{
    if (!m_session)
        return -1.0;
    const auto data = m_session->GetARSessionData();
    return data.dimensions.empty() ? -1.0 : data.dimensions[0];
}

double HologramInteractor::GetHeight() const
{
    if (!m_session)
        return -1.0;
    const auto data = m_session->GetARSessionData();
    return data.dimensions.size() < 2 ? -1.0 : data.dimensions[1];
}

double HologramInteractor::GetScaling() const
{
    return m_session ? m_session->GetARSessionData().scaling : -1.0;
}

bool HologramInteractor::IsPlaceable() const
{
    return m_session && m_session->GetARSessionData().placeable;
}

bool HologramInteractor::IsAutoRotation() const
{
    return m_session && m_session->GetARSessionData().autoRotation;
}

// Reads the record, unlike the getters above, so the default chosen in SetSession shows before any
// UpdateARSettings.
double HologramInteractor::GetAutoRotationTime() const
{
    return m_arData->autoRotationTime;
}

// True says only that the session was ready; out can still be null, for instance when the engine
// holds no frame, and needs its own test.
bool HologramInteractor::GetSessionImages(bool processed, std::shared_ptr<vimage::IImageArray>& out) const
{
    if (!IsReady())
        return false;
    HologramSourceFlags flags;
    flags.withFilter = processed;
    flags.withMasks = false;
    out = BuildSessionImages(m_session, flags);
    return true;
}

int HologramInteractor::GetFrameCount() const
{
    return static_cast<int>(GetCacheFrameCount(*Engine()));
}

// Only the last extension is cut: "ring.v2.abc" gives "ring.v2". The fallback applies without a
// session or while its path is empty.
QString HologramInteractor::GetBaseName(const QString& fallback) const
{
    const QString path = m_session ? m_session->GetSessionPath() : QString();
    if (path.isEmpty())
        return fallback;
    return QFileInfo(path).completeBaseName();
}

// Also false without a session, so false does not prove that the flag is set.
bool HologramInteractor::IsVideoFlagClear() const
{
    return m_session && !m_session->IsVideoFlagSet();
}
