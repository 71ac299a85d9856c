#pragma once

#include "viewmodes/core/ITransmittedContainer.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

#include "screens/batch/filessort/FilesSortView.h"
class TemporaryStorage;
class VideosLoaderRouter;
class QWidget;

// The video files handed to the video-based 3D View screen (view mode 10),
// in the order the operator left them.
struct TransmittedVideoFilesContainer : ITransmittedContainer
{
    explicit TransmittedVideoFilesContainer(QStringList paths) : files(std::move(paths)) {}
    QStringList files;
};

// Imports video files for a video-based 3D View: the operator picks them,
// checks their order in the sorting list and continues; the files that can
// all be read go on to view mode 10. GUI thread only.
class VideosLoaderPresenter : public QObject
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
    // With an empty list "#FileListEmpty"; with a file that cannot be read
    // "#CantOpenVideo" (the list stays for another try); otherwise the list
    // goes on to view mode 10 and the sorting list hides.
    void StartLoading();

    QStringList Files() const { return m_files; }
    FilesSortView* View() const { return m_view; }

private:
    std::shared_ptr<TemporaryStorage> m_storage;
    QPointer<FilesSortView> m_view;
    class ViewDelegate;
    FileList ChooseVideos() const;
    // Appends the chosen videos whose names are not listed yet.
    void AddFiles();

    std::unique_ptr<VideosLoaderRouter> m_router;
    std::shared_ptr<ViewDelegate> m_viewDelegate;
    QStringList m_files;
};
