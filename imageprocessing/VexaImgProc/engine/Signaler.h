#pragma once

#include <QObject>

#include <functional>

namespace VexaImgProc {

class ImgProcLib;

// Carries the engine's progress and zoom notifications to the thread it
// lives on (the GUI thread, which runs the engine's Init): the parts emit
// from any thread, and the callbacks always run here. Both callbacks start
// as ones that do nothing.
class Signaler : public QObject
{
    Q_OBJECT
public:
    using ProgressCallback = std::function<void(int kind, float fraction)>;
    using ZoomCallback = std::function<void(bool zoomedIn)>;

    explicit Signaler(ImgProcLib* engine);

    void SetProgressCallback(ProgressCallback callback);
    void SetZoomCallback(ZoomCallback callback);
    void ClearZoomCallback();
    ImgProcLib* Engine() const { return m_engine; }

signals:
    void OnSignalProgress(int kind, float fraction);
    void SignalZoomAction(bool zoomedIn);

private slots:
    void OnProgress(int kind, float fraction);
    void OnZoomAction(bool zoomedIn);

private:
    ImgProcLib* m_engine;
    ProgressCallback m_progress;
    ZoomCallback m_zoom;
};

} // namespace VexaImgProc
