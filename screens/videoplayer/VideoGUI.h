#pragma once

#include "video/engine/IVideoFrameConverter.h"
#include "video/engine/VideoShared.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

namespace vexawidgets {
class PlayBar;
class QtVideoListenerProxy;
class VideoPlayBarBindings;
class VideoWidget;
} // namespace vexawidgets

namespace revidovuz {

// The glue between the multiple video player and the video widgets of the
// video-based 3D View screen: a video widget and a play bar over a player
// that plays the fragments one after the other on one timeline, and the
// screen's marks and quarter turns. The screen places the two widgets in
// its own layouts. GUI thread only.
class VideoGUI : public QObject
{
public:
    explicit VideoGUI(QObject* parent);
    ~VideoGUI() override;

    // Builds the widget, the play bar and a looping player over the
    // fragments (all valid); an empty list, or fragments the engine cannot
    // play, change nothing and answer false.
    bool InitWithFragments(const std::vector<vvideo::SharedVideoFragment>& fragments);
    // The same for one whole video with a single-video player; false, with
    // nothing changed, when the engine cannot play it.
    bool InitWithVideo(vvideo::SharedVideo video, vvideo::SharedVideoFrameConverter converter);
    // Deletes the widgets and the bindings and drops the player.
    void Release();
    // Drops the player and the bindings; the widgets stay, the play bar
    // in its stopped look.
    void Reset();

    vexawidgets::VideoWidget* GetVideoWidget() const;
    vexawidgets::PlayBar* GetPlayBar() const;
    vvideo::SharedVideoPlayer GetPlayer() const { return m_player; }
    int64_t GetTotalFrames() const { return m_totalFrames; }

    // The marks on the common timeline; 0 without a play bar.
    int64_t GetStartFrame() const;
    int64_t GetEndFrame() const;
    // One mark to the timeline's position, and the player's range to the
    // marks; nothing without a play bar or a player.
    void SetStartFrameToCurrent();
    void SetEndFrameToCurrent();
    // The marks back to the whole span, and the player's range with them.
    void ClearSelection();

    // The widget's quarter turns 0..3; 0 without a widget.
    int GetRotation() const;
    // 90, 180, 270 for quarters 1, 2, 3; otherwise 0.
    int GetRotationDegrees() const;
    static int RotationDegrees(int quarter);
    // The playing time of the fragments: each one's frames over its video's
    // frame rate, in whole microseconds, summed; 0 for a fragment without a
    // video or rate.
    static int64_t FragmentsDuration(const std::vector<vvideo::SharedVideoFragment>& fragments);
    // One quarter less, 0 going to 3; nothing without a widget.
    void Rotate();

private:
    void Build(vvideo::SharedVideoPlayer player, int64_t totalFrames, int64_t totalTime, vvideo::SharedVideoInfo info,
               vvideo::SharedVideoFrameConverter converter);
    void ApplyMarksToPlayer();

    QPointer<vexawidgets::VideoWidget> m_widget;
    QPointer<vexawidgets::PlayBar> m_playBar;
    vvideo::SharedVideoPlayer m_player;
    int64_t m_totalFrames = 0;
    std::unique_ptr<vexawidgets::VideoPlayBarBindings> m_bindings;
    std::shared_ptr<vexawidgets::QtVideoListenerProxy> m_proxy;
};

} // namespace revidovuz
