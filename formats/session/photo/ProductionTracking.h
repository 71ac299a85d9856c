#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The production-tracking service as the sessions and 3D View screens see
// it: a recording starts, a product video is imported, the session is saved
// to a path, the session is closed. Implemented by batch processing, which
// creates the one service at start-up on the GUI thread.
class IProductionInspector : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    virtual void OnStartRecording() = 0;
    virtual void OnImportVideo(const QString& path) = 0;
    virtual void OnSaveTo(const QString& path) = 0;
    virtual void OnFinish() = 0;
};

// The road by which the photo sessions, which sit below batch processing,
// report to the service. The service installs itself at start-up and takes
// itself out when it is destroyed; until then every report is dropped and
// the tracked SKU is empty.
namespace orbsession::tracking {

struct Hooks
{
    std::function<void(const QString&)> onImportVideo;
    std::function<void(const QString&)> onSaveTo;
    std::function<void()> onFinish;
    std::function<QString()> currentSku;
};

void Install(Hooks hooks);
void OnImportVideo(const QString& path);
void OnSaveTo(const QString& path);
void OnFinish();
QString CurrentSku();

} // namespace orbsession::tracking
