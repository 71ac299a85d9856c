#pragma once

#include "screens/batch/filessort/FileLists.h"
#include "screens/batch/importphotos/PhotoImporterResult.h"
#include "widgets/progress/ProgressPlate.h"

#include <QPointer>

#include <memory>

class FilesSortView;
class ImportPhotosInteractor;
class ImportPhotosInteractorDelegate;
class ImportPhotosRouter;
class ImportPhotosViewDelegate;
class TemporaryStorage;
class QWidget;

// The main window's photo import: the operator picks at least two photos,
// checks their order in the file-order dialog and continues; the photos are
// imported on the importer's thread and the new photo session opens in the
// crop screen. GUI thread, except the two importer reports.
class ImportPhotosPresenter
{
public:
    ImportPhotosPresenter(std::shared_ptr<TemporaryStorage> storage, QWidget* parent);
    ~ImportPhotosPresenter();
    ImportPhotosPresenter(const ImportPhotosPresenter&) = delete;
    ImportPhotosPresenter& operator=(const ImportPhotosPresenter&) = delete;

    // Asks for photos until none or at least two are chosen ("#ImportPhotosHint"
    // after one); they replace the list, in natural order. True when any were.
    bool ChoosePhotos();
    // Shows the dialog; with an empty list "#FileListEmpty" and false.
    bool ShowView();
    void HideView();
    // Any thread.
    void SetViewEnabled(bool enabled);

    // The dialog's buttons.
    void StartImport();
    void AddPhotos();
    void RemoveSelectedPhotos();
    void MoveUp();
    void MoveDown();

    // The importer's worker thread. text may be null.
    void OnImportImagesProgress(float fraction, const QString* text);
    void OnImportImagesFinished(const revidovuz::PhotoImporterResult& result);

    FileList GetPhotos() const { return m_photos; }
    void SetPhotos(FileList photos) { m_photos = std::move(photos); }
    FilesSortView* View() const;

private:
    FileList OpenPhotosDialog();
    void ReadPhotosFromView();

    QPointer<FilesSortView> m_view;
    std::shared_ptr<ImportPhotosViewDelegate> m_viewDelegate;
    std::unique_ptr<ImportPhotosInteractor> m_interactor;
    std::shared_ptr<ImportPhotosInteractorDelegate> m_interactorDelegate;
    ProgressPlateScopePtr m_progress;
    std::unique_ptr<ImportPhotosRouter> m_router;
    FileList m_photos;
};
