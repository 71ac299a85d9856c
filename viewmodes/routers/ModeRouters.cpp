/*
 * Carries finished imports and video loads from whichever thread reports them to the router's own
 * thread, where dialogs and mode switches take place. Each public entry point just emits a signal;
 * the connected slot does the work. The photo path is queued and ends in a message or the next
 * mode, while the video path resets the image library before switching.
 */
#include "viewmodes/routers/ModeRouters.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "viewmodes/dialogs/IModeDialog.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "widgets/dialogs/VexaDialog.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

namespace {

constexpr int kCropViewMode = 13;
constexpr int kVideoPlayerMode = 10;
// The figure the cache-failure message names.
constexpr int kCacheFailureFigure = 10000;

} // namespace

ImportPhotosRouter::ImportPhotosRouter(VexaDialog* importView)
    : m_importView(importView)
{
    // Queued arguments are stored by meta-type, so the types must be known before the first emit.
    // The static makes this happen once, however many routers exist.
    static const bool registered = [] {
        qRegisterMetaType<std::shared_ptr<ISessionHandler>>("std::shared_ptr<ISessionHandler>");
        qRegisterMetaType<PhotoImportResult>("PhotoImportResult");
        return true;
    }();
    (void)registered;
    // Queued even for a caller on the same thread, so NextMode returns before Decide runs.
    connect(this, &ImportPhotosRouter::SignalNextMode, this, &ImportPhotosRouter::Decide, Qt::QueuedConnection);
}

void ImportPhotosRouter::NextMode(std::shared_ptr<ISessionHandler> session, PhotoImportResult result)
{
    emit SignalNextMode(std::move(session), result);
}

void ImportPhotosRouter::Decide(std::shared_ptr<ISessionHandler> session, PhotoImportResult result)
{
    // A success result with a null session also counts as failure and gets the general message.
    if (result != PhotoImportSucceeded || !session) {
        const QString text = result == PhotoImportCacheFailed
                                 ? TranslatorMessage::Tr(QStringLiteral("#CacheGenerationFail")).arg(kCacheFailureFigure)
                                 : TranslatorMessage::Tr(QStringLiteral("#ImportPhotosFailed"));
        VexaMessageBox box(QString(), text);
        ExecMessageBox(&box);
        // Tested after the message box, since the view may be destroyed by then; the QPointer is
        // null in that case.
        if (m_importView)
            m_importView->SetEnabledAsync(true);
        return;
    }
    if (!m_importView)
        return;
    m_importView->hide();
    m_importView->SetEnabledAsync(true);
    if (auto photoSession = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(session))
        photoSession->SetCropAspectRatioFlag(2);
    OpenViewModeWithSession(kCropViewMode, MakeTransmittedSessionContainer(std::move(session)));
}

VideosLoaderRouter::VideosLoaderRouter()
{
    RegisterModeDialogMetaTypes();
    // The default connection type runs the slot directly on the router's own thread and queues it
    // from another.
    connect(this, &VideosLoaderRouter::SignalSwitchToNextMode, this, &VideosLoaderRouter::SwitchToNextModeImpl);
}

void VideosLoaderRouter::SwitchToNextMode(SharedTransmittedContainer container)
{
    emit SignalSwitchToNextMode(std::move(container));
}

void VideosLoaderRouter::SwitchToNextModeImpl(SharedTransmittedContainer container)
{
    VexaImgProc::GetImgProcLib()->Reset();
    SwitchViewModeWithData(kVideoPlayerMode, std::move(container));
}
