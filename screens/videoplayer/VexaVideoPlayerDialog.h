#pragma once

#include "GUI/ui/videoplayer/PlayerForm.h"
#include "video/processing/import/VideoProcessingParams.h"
#include "video/processing/loading/MultipleVideoLoader.h"
#include "video/processing/loading/VideoFragmentSequence.h"
#include "viewmodes/dialogs/IModeSession.h"
#include "widgets/progress/ProgressPlate.h"

#include <QMetaObject>
#include <QMetaType>

#include <cstdint>
#include <memory>
#include <vector>

class QEvent;
class RevidovuzClass;

namespace orbsession {
class Photo3DSessionHandler;
}
namespace vimage {
class IAlphaImportWrapper;
}
namespace revidovuz {
class MultipleVideoProcessing;
class VideoGUI;
} // namespace revidovuz

// The operator's answer to a frame cache that cannot be written.
enum VideoProcessingAction : int
{
    VideoProcessingStop = 0,
    VideoProcessingRetry = 1,
};
Q_DECLARE_METATYPE(VideoProcessingAction*)

// The video-based 3D View screen (view modes 10 and 33): plays the videos
// of a 3D View one after the other, lets the operator mark the part to use,
// turn the picture by quarter turns and say whether the object stood still
// on a turntable or the camera moved, then processes the marked part into
// the frames of the photo session and hands the session to the crop screen
// (13) or, for a moving object, to the video shift screen (14). Opened with
// the videos the import loaded, or with a stored session whose videos it
// opens itself when shown. GUI thread only; the loader and the processing
// report from their workers.
class VexaVideoPlayerDialog : public IModeSession,
                              public revidovuz::IVideoProcessingDelegate,
                              public revidovuz::IMultipleVideoLoaderDelegate
{
    Q_OBJECT
public:
    explicit VexaVideoPlayerDialog(ModeDialogInfo listeners);
    ~VexaVideoPlayerDialog() override;

    QWidget* ViewWidget() override;
    // A mode::TransmittedMultipleVideoPlayerContainer starts a new session
    // over its videos; any data resets the controls.
    void Open(SharedTransmittedContainer data) override;
    void Close() override;
    void SetEnabledButtons(bool enabled) override;
    void OnAfterOpen() override;
    void OnBeforeClose() override;
    void OpenSession(int viewId, SharedTransmittedContainer data) override;
    void CloseSession() override;
    std::shared_ptr<ISessionHandler> Session() const override;
    void SetSession(SharedTransmittedContainer data) override;

    // Loader and processing reports, on their worker threads.
    void OnVideoLoadingProgress(double fraction) override;
    void OnVideoLoadingComplete(const revidovuz::VideoLoadingResult& result) override;
    void OnMultipleVideoLoadingProgress(double fraction) override;
    void OnMultipleVideoLoadingComplete(std::vector<revidovuz::VideoLoadingResult> results) override;
    int OnCacheGenerationFailed() override;
    void OnVideoProcessingError() override;
    void OnVideoProcessingProgress(double fraction) override;
    void OnVideoProcessingComplete() override;

    const PlayerForm& Form() const { return m_ui; }
    revidovuz::VideoGUI* GetVideoGUI() const { return m_videoGUI; }
    const std::vector<vvideo::SharedVideoFragment>& Fragments() const { return m_fragments; }
    const revidovuz::VideoFragmentCut& Selection() const { return m_selection; }
    revidovuz::MultipleVideoProcessing* Processing() const { return m_processing.get(); }
    bool IsProcessing() const;

signals:
    void SignalWindowShown();
    void SignalVideoProcessingError();
    void SignalVideoProcessingComplete();
    void SignalVideoProcessingProgress(double fraction);
    void SignalCacheGenerationFailed();
    void SignalVideosLoaded();

public slots:
    void OnClickContinueInVideo();
    void OnClickSetStartFrame();
    void OnClickSetEndFrame();
    void OnClickClearSelection();
    void OnClickPlayBarPlay();
    void OnClickPlayBarPause();
    void OnClickPlayBarStop();
    void CheckForSavedModelWhenExit() override;
    void OnMotionBtnClicked();
    void OnStaticBtnClicked();
    void OnClickRotate();
    void OnClickBack();
    void OnWindowShown();
    void OnVideosLoaded();
    void OnVideoProcessingProgressImpl(double fraction);
    void OnVideoProcessingCompleteImpl();
    void OnVideoProcessingErrorImpl();
    void OnCacheGenerationFailedImpl();

protected:
    void changeEvent(QEvent* event) override;

private:
    RevidovuzClass* MainForm() const;
    void ConnectMainWindowButtons();
    void ResetControls();
    void SetSaveEnabled(bool enabled);
    void AppendFragments(const std::vector<revidovuz::VideoLoadingResult>& results);
    bool AreFragmentsUsable(int& error) const;
    void ConnectPlayBar();
    void DisconnectPlayBar();
    void StartProcessing(bool isStatic, uint32_t fillColor);
    int FrameCount(bool isStatic, size_t pieces) const;
    void SendFailureAnalytics();
    void LeaveToMainWindow();
    void LeaveAfterCancel();
    void StopProcessing();
    void ResetEngine();

    PlayerForm m_ui;
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    ProgressPlateScopePtr m_plate;
    std::unique_ptr<revidovuz::MultipleVideoProcessing> m_processing;
    revidovuz::VideoGUI* m_videoGUI = nullptr; // a child of this dialog
    std::shared_ptr<vimage::IAlphaImportWrapper> m_maskSource;
    uint32_t m_fillColor = 0xFF000000u; // red, green, blue, alpha from the lowest byte
    std::vector<vvideo::SharedVideoFragment> m_fragments;
    revidovuz::VideoFragmentCut m_selection;
    std::unique_ptr<revidovuz::MultipleVideoLoader> m_loader;
    // The import's choice of reporting a failed processing to analytics.
    bool m_analyticsFlag = false;
    // Raised by every Close; a load started under another generation than
    // the current one is dropped when its completion arrives. GUI thread.
    uint64_t m_generation = 0;
    uint64_t m_loadGeneration = 0;
    std::vector<QMetaObject::Connection> m_openConnections;
    std::vector<QMetaObject::Connection> m_playBarConnections;
    std::vector<QMetaObject::Connection> m_processingConnections;
    // Where the worker waiting in OnCacheGenerationFailed takes its answer:
    // set before the blocking signal, which carries nothing of the worker's
    // stack (a slot's arguments are read before it could take a hand-off).
    VideoProcessingAction* m_cacheAnswer = nullptr;
};
