/*
 * Carries one photo import from its preparation to a finished session. A prepare call picks the
 * image processor, and for photos with alpha also creates a mask wrapper that the processor and
 * BuildSession share. Start lends the processor to the importer as an action; BuildSession then
 * collects the masks and colour and clears them for the next import. The members carry this state
 * between the calls, so the order is prepare, Start, BuildSession.
 */
#include "screens/batch/importphotos/ImportPhotosInteractor.h"

#include "Module/Filtering/Processors/ImportProcessors.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Tasks/AsyncJobs/AsyncJobRunner.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimagecontainer/AlphaImportWrapper.h"

#include <QStringList>

namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

// The importer runs image actions; the import processors take shared
// images and never change them, so the photo is lent without a copy. A
// processor that had nothing to do hands the lent photo back, which the
// importer drops after this call: the engine then gets a copy.
class ProcessorAction : public vimage::IImageAction
{
public:
    explicit ProcessorAction(std::shared_ptr<vimport::IImageProcessor> processor)
        : m_processor(std::move(processor))
    {
    }
    std::shared_ptr<vimage::IImage> Apply(const vimage::IImage* image) override
    {
        if (!image)
            return nullptr;
        // An empty owner makes a pointer that deletes nothing, so it is valid only during this
        // call. The cast merely fits the processor's parameter type.
        std::shared_ptr<vimage::IImage> lent(std::shared_ptr<vimage::IImage>(), const_cast<vimage::IImage*>(image));
        std::shared_ptr<vimage::IImage> out = m_processor->Process(lent);
        return out.get() == image ? image->Clone() : out;
    }

private:
    // Shared, so the processor outlives the reset in BuildSession for as long as the importer
    // holds the action.
    std::shared_ptr<vimport::IImageProcessor> m_processor;
};

// Splits from the lowest byte up: 0x80FF4020 gives red 0x20, green 0x40, blue 0xFF and alpha 0x80.
orbsession::Rgba ToRgba(std::uint32_t colour)
{
    return {{static_cast<std::uint8_t>(colour & 0xFF), static_cast<std::uint8_t>((colour >> 8) & 0xFF),
             static_cast<std::uint8_t>((colour >> 16) & 0xFF), static_cast<std::uint8_t>((colour >> 24) & 0xFF)}};
}

} // namespace

ImportPhotosInteractor::ImportPhotosInteractor(std::shared_ptr<TemporaryStorage> storage)
    : m_storage(std::move(storage))
    , m_importer(std::make_unique<AsyncJobRunner>())
    , m_colour(kOpaqueBlack)
{
}

ImportPhotosInteractor::~ImportPhotosInteractor()
{
    WaitForImport();
}

// Destroying the importer is what waits. A second call finds no importer and does nothing, and
// Start makes a new one when needed.
void ImportPhotosInteractor::WaitForImport()
{
    m_importer.reset();
}

std::shared_ptr<vstreams::ITempFolder> ImportPhotosInteractor::TempFolder()
{
    return m_storage ? m_storage->Get() : nullptr;
}

void ImportPhotosInteractor::PrepareAlphaImport(std::uint32_t colour)
{
    m_colour = colour;
    const auto folder = TempFolder();
    m_alphaWrapper = vimage::CreateAlphaImportWrapper(folder ? folder->CreateSubFolder() : nullptr);
    // Only logged: the import goes on, and BuildSession then sets neither masks nor colours.
    if (!m_alphaWrapper)
        LogHub::Log(QStringLiteral("ImportPhotosInteractor | no folder for the alpha masks"), false);
    m_processor = vimport::CreateFillBackgroundAndSaveAlphaMask(m_alphaWrapper, m_colour);
}

void ImportPhotosInteractor::PrepareDefaultImport()
{
    m_processor = vimport::CreateDefaultImageProcessor();
}

void ImportPhotosInteractor::Start(const FileList& photos)
{
    m_sessionFolder = TempFolder();
    if (!m_importer) {
        m_importer = std::make_unique<AsyncJobRunner>();
        // A new importer knows no listener, which is why the delegate is also kept in a member.
        m_importer->SetListener(m_delegate);
    }
    VexaImgProc::GetImgProcLib()->Reset();
    const QStringList paths(photos.begin(), photos.end());
    m_importer->Start(paths, m_processor ? std::make_shared<ProcessorAction>(m_processor) : nullptr);
}

bool ImportPhotosInteractor::FirstPhotoHasAlpha(const QString& path, bool& failed)
{
    return AsyncJobRunner::ImageHasAlpha(path, failed);
}

std::shared_ptr<ISessionHandler> ImportPhotosInteractor::BuildSession()
{
    auto handler = std::make_shared<orbsession::Photo3DSessionHandler>(
        m_sessionFolder ? m_sessionFolder->CreateSubFolder() : nullptr);
    handler->CreateSession();
    handler->RecomputeViewParams();
    if (m_alphaWrapper) {
        // The wrapper is finished here, after the last photo, and released below so that the next
        // session does not inherit these masks.
        handler->SetSourceMasks(m_alphaWrapper->Finish());
        handler->SetBackgroundFillColor(ToRgba(m_colour));
        handler->SetBackgroundColor(ToRgba(m_colour));
    }
    m_alphaWrapper.reset();
    m_colour = kOpaqueBlack;
    m_processor.reset();
    return handler;
}

void ImportPhotosInteractor::SetDelegate(std::weak_ptr<IAsyncJobListener> delegate)
{
    // Copied before the move below, which would leave the parameter empty.
    m_delegate = delegate;
    if (m_importer)
        m_importer->SetListener(std::move(delegate));
}
