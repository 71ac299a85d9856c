#pragma once

#include "formats/session/handlers/ISessionHandler.h"
#include "viewmodes/core/ITransmittedContainer.h"

#include <QMetaType>
#include <QObject>
#include <QPointer>

#include <memory>

class VexaDialog;

// The outcome of a photo import: 0 success, 1 failed, 2 the image cache
// could not be made; anything but 0 and 2 counts as failed.
enum PhotoImportResult : int
{
    PhotoImportSucceeded = 0,
    PhotoImportFailed = 1,
    PhotoImportCacheFailed = 2,
};

Q_DECLARE_METATYPE(PhotoImportResult)
Q_DECLARE_METATYPE(std::shared_ptr<ISessionHandler>)

// Decides, on the GUI thread, what follows a photo import that may end on
// a worker: the crop screen with the new session, or a message saying why
// the import failed (the import screen stays, enabled again).
// Create it on the GUI thread.
class ImportPhotosRouter : public QObject
{
    Q_OBJECT
public:
    explicit ImportPhotosRouter(VexaDialog* importView);

    // Any thread.
    void NextMode(std::shared_ptr<ISessionHandler> session, PhotoImportResult result);

signals:
    void SignalNextMode(std::shared_ptr<ISessionHandler> session, PhotoImportResult result);

private slots:
    void Decide(std::shared_ptr<ISessionHandler> session, PhotoImportResult result);

private:
    QPointer<VexaDialog> m_importView;
};

// Opens the video-based 3D View screen once videos are loaded, with the
// image-processing library reset first. Create it on the GUI thread.
class VideosLoaderRouter : public QObject
{
    Q_OBJECT
public:
    VideosLoaderRouter();

    // Any thread.
    void SwitchToNextMode(SharedTransmittedContainer container);

signals:
    void SignalSwitchToNextMode(SharedTransmittedContainer container);

private slots:
    void SwitchToNextModeImpl(SharedTransmittedContainer container);
};
