/*
 * Leads the operator from choosing photos to the mode that follows the import. m_photos is the
 * list that gets imported; the view holds the same list as rows, and after each edit the rows are
 * read back into it. The choosing, editing and starting methods open dialogs and belong to the GUI
 * thread, while the two OnImportImages methods are called from the importer's worker thread. The
 * finish call builds the session and hands it to the router.
 */
#include "screens/batch/importphotos/ImportPhotosPresenter.h"

#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "screens/arfactory/choosers/BackgroundColorSelectionView.h"
#include "screens/batch/filessort/FilesSortView.h"
#include "screens/batch/importphotos/ImportPhotosInteractor.h"
#include "screens/batch/importphotos/ImportPhotosInteractorDelegate.h"
#include "screens/batch/importphotos/ImportPhotosViewDelegate.h"
#include "viewmodes/routers/ModeRouters.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

namespace {

void ShowMessage(const QString& key)
{
    VexaMessageBox box(key, nullptr);
    ExecMessageBox(&box);
}

} // namespace

ImportPhotosPresenter::ImportPhotosPresenter(std::shared_ptr<TemporaryStorage> storage, QWidget* parent)
    : m_view(new FilesSortView(parent))
    , m_viewDelegate(std::make_shared<ImportPhotosViewDelegate>(this))
    , m_interactor(std::make_unique<ImportPhotosInteractor>(std::move(storage)))
    , m_interactorDelegate(std::make_shared<ImportPhotosInteractorDelegate>(this))
    , m_progress(MakeProgressPlateScope())
    , m_router(std::make_unique<ImportPhotosRouter>(m_view.data()))
{
    // The view and the interactor hold their delegates weakly; the members of this class keep them
    // alive.
    m_view->SetDelegate(m_viewDelegate);
    m_interactor->SetDelegate(m_interactorDelegate);
}

ImportPhotosPresenter::~ImportPhotosPresenter()
{
    // A running import reports to this presenter and reaches the router and
    // the interactor: it ends while they are all still here.
    m_interactor->WaitForImport();
    m_router.reset();
    m_progress.reset();
    m_interactorDelegate.reset();
    m_interactor.reset();
    // Dropped before the view, so that a view being destroyed finds no delegate and cannot call
    // back into this presenter.
    m_viewDelegate.reset();
    // The view may already have gone with its parent widget; the pointer is then null and the
    // delete does nothing.
    delete m_view.data();
}

FilesSortView* ImportPhotosPresenter::View() const
{
    return m_view;
}

FileList ImportPhotosPresenter::OpenPhotosDialog()
{
    FilesSortParams params;
    // A hidden view is not used as parent, which is the case for the first choice, before the view
    // is shown.
    params.parent = m_view && m_view->isVisible() ? m_view.data() : nullptr;
    params.title = TranslatorMessage::Tr(QStringLiteral("#ChoosePhotos"));
    params.filter = QStringLiteral("Images (*.jpg *.jpeg *.png );;All files (*.*)");
    return FilesSortView::ChooseFiles(params);
}

void ImportPhotosPresenter::ReadPhotosFromView()
{
    if (m_view)
        m_photos = m_view->GetFiles();
}

bool ImportPhotosPresenter::ChoosePhotos()
{
    m_photos.clear();
    for (;;) {
        m_photos = OpenPhotosDialog();
        // Exactly one photo asks again. None means the dialog was cancelled and also leaves the
        // loop, so the operator can always get out; the method then returns false.
        if (m_photos.size() != 1)
            break;
        // A series needs at least two views of the object.
        ShowMessage(QStringLiteral("#ImportPhotosHint"));
    }
    m_photos = SortFilesNaturally(std::move(m_photos));
    // Sent even when empty, so that the view never keeps the rows of an earlier choice.
    if (m_view)
        emit m_view->SignalSetFiles(m_photos);
    return !m_photos.empty();
}

bool ImportPhotosPresenter::ShowView()
{
    if (m_photos.empty() || !m_view) {
        ShowMessage(QStringLiteral("#FileListEmpty"));
        return false;
    }
    m_view->show();
    return true;
}

void ImportPhotosPresenter::HideView()
{
    if (m_view)
        m_view->hide();
}

void ImportPhotosPresenter::SetViewEnabled(bool enabled)
{
    if (m_view)
        m_view->SetEnabledAsync(enabled);
}

void ImportPhotosPresenter::AddPhotos()
{
    const FileList chosen = OpenPhotosDialog();
    if (chosen.empty())
        return;
    // Compared with m_photos, which matches the view's rows. The view's own setting for unique
    // names plays no part here.
    const FileList kept = FilterUniqueFileNames(m_photos, chosen);
    if (kept.empty()) {
        ShowMessage(QStringLiteral("#FilenamesAreNotUnique"));
        return;
    }
    if (!m_view)
        return;
    // New photos go last, in the dialog's order: the operator moves them.
    emit m_view->SignalAddFiles(kept);
    m_view->show();
    // The signal ran its slot directly on this thread, so the new rows are already there to be
    // read.
    ReadPhotosFromView();
}

void ImportPhotosPresenter::RemoveSelectedPhotos()
{
    if (!m_view)
        return;
    if (m_view->GetSelectedFiles().empty()) {
        ShowMessage(QStringLiteral("#FileListEmpty"));
        return;
    }
    emit m_view->SignalRemoveSelectedFiles();
    // The list may now hold fewer than two photos; StartImport tests the number again.
    ReadPhotosFromView();
}

void ImportPhotosPresenter::MoveUp()
{
    if (!m_view)
        return;
    // Same thread: the move is done when emit returns.
    emit m_view->SignalMoveSelectedFiles(true);
    // At the top edge nothing moves and the same list is read back.
    ReadPhotosFromView();
}

void ImportPhotosPresenter::MoveDown()
{
    if (!m_view)
        return;
    emit m_view->SignalMoveSelectedFiles(false);
    ReadPhotosFromView();
}

void ImportPhotosPresenter::StartImport()
{
    if (m_photos.size() < 2) {
        ShowMessage(QStringLiteral("#ImportPhotosHint"));
        return;
    }
    // Disabled before the photo is read and the colour is asked for, so the list cannot change
    // meanwhile. Each early return below has to enable the view again.
    SetViewEnabled(false);
    bool failed = false;
    // Only the first photo in the current order is examined, and its answer sets the processing
    // for the whole series.
    const bool hasAlpha = m_interactor->FirstPhotoHasAlpha(m_photos.front(), failed);
    if (hasAlpha) {
        const auto chooser = CreateBackgroundColorSelectionView(nullptr);
        if (chooser->exec() != QDialog::Accepted) {
            SetViewEnabled(true);
            return;
        }
        m_interactor->PrepareAlphaImport(chooser->GetColor());
    } else if (failed) {
        LogHub::Log(QStringLiteral("ImportPhotosPresenter | can't read ") + m_photos.front(), false);
        ShowMessage(QStringLiteral("#ImportPhotosFailed"));
        SetViewEnabled(true);
        return;
    } else {
        m_interactor->PrepareDefaultImport();
    }
    // Shown before the start, because progress can arrive from the worker as soon as the import
    // runs.
    ShowProgressPlate(VexaPhrases::Importing(), VexaPhrases::Completed().toLower());
    m_interactor->Start(m_photos);
}

void ImportPhotosPresenter::OnImportImagesProgress(float fraction, const QString* text)
{
    // The fraction is cut to a whole percent, so 0.425 shows as 42. A null text leaves the caption
    // as it is.
    SetProgressPlateValue(static_cast<int>(fraction * 100.0f));
    if (text)
        SetProgressPlateCaption(*text);
}

void ImportPhotosPresenter::OnImportImagesFinished(const revidovuz::PhotoImporterResult& result)
{
    HideProgressPlate();
    // Built after a failed import too: the router gets a handler with either result, and the call
    // also clears what was prepared.
    const std::shared_ptr<ISessionHandler> handler = m_interactor->BuildSession();
    // The cast reaches a setter that the general session interface does not offer here. The flag
    // is used as "the series turns clockwise", whatever its name suggests.
    if (const auto photoHandler = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(handler))
        photoHandler->SetDetectedClockwise(result.directionConfirmed);
    LogHub::Log(QStringLiteral("ImportPhotosPresenter | import %1").arg(result.succeeded ? "done" : "failed"), false);
    m_router->NextMode(handler, result.succeeded ? PhotoImportSucceeded : PhotoImportFailed);
}
