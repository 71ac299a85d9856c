#pragma once

#include "screens/batch/filessort/FilesSortView.h"
#include "screens/videosloader/VideosLoaderInteractor.h"
#include "viewmodes/core/ITransmittedContainer.h"
#include "viewmodes/host/TransmittedMultipleVideoPlayerContainer.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class TemporaryStorage;
class VideosLoaderRouter;
class QWidget;

// Imports video files for a video-based 3D View: the operator picks them,
// checks their order in the sorting list and continues; the videos are
// loaded in the background, and when all of them loaded they go on to view
// mode 10 in a mode::TransmittedMultipleVideoPlayerContainer. Called on the
// GUI thread; the loading reports from its worker.
class VideosLoaderPresenter : public QObject, public IVideosLoaderInteractorDelegate
{
    Q_OBJECT
public:
    VideosLoaderPresenter(std::shared_ptr<TemporaryStorage> storage, QWidget* parent);
    ~VideosLoaderPresenter() override;

    // Asks for video files; they replace the list, in natural order. False
    // when none were chosen (the list is then empty).
    bool SelectFiles();
    // Shows the sorting list; with an empty list shows "#FileListEmpty"
    // instead and answers false.
    bool ShowFilesView();
    void SetFiles(const QStringList& files);
    // With an empty list "#FileListEmpty"; otherwise loads the videos with
    // the sorting list disabled and the progress plate shown. Videos that
    // all loaded and are alike go on to view mode 10 (HEVC ones after a
    // question) and the sorting list hides; otherwise a message says why
    // and the list stays, enabled, for another try.
    void StartLoading();
    // From StartLoading until its outcome has been handled.
    bool IsLoading() const { return m_loading; }

    // The sorting list's buttons.
    // Appends the chosen videos whose names are not listed yet.
    void AddFiles();
    // "#FileListEmpty" without a selection.
    void RemoveSelectedFiles();
    void MoveSelectedFilesUp();
    void MoveSelectedFilesDown();
    // Hides the list; the files stay.
    void Cancel();
    void Retranslate();
    // Yes to the HEVC question: the loaded videos go on.
    void ContinueAfterQuestion();

    void OnVideosLoadingProgress(double fraction) override;
    void OnVideosLoadingComplete(int summary) override;

    QStringList Files() const { return m_files; }
    FilesSortView* View() const { return m_view; }

private:
    class ViewDelegate;

    FileList ChooseVideos() const;
    void ReadFilesFromView();
    void ShowMessage(const QString& text);
    void FinishLoading(int summary, bool alike, bool hevc);
    void ContinueToNextMode();

    std::shared_ptr<TemporaryStorage> m_storage;
    QPointer<FilesSortView> m_view;
    std::unique_ptr<VideosLoaderInteractor> m_interactor;
    std::unique_ptr<VideosLoaderRouter> m_router;
    std::shared_ptr<ViewDelegate> m_viewDelegate;
    QStringList m_files;
    // The files of the load under way, for the log.
    QStringList m_loadingFiles;
    bool m_loading = false;
};
