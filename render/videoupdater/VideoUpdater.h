#pragma once

#include <QObject>

// Plays a video into the video view mode. This build keeps its playback
// state only: no decoder is attached yet, so Open refuses every file and
// playback shows nothing. GUI thread only.
class VideoUpdater : public QObject
{
    Q_OBJECT

public:
    enum State : int
    {
        Playing = 0,
        Paused = 1,
        Stopped = 2,
    };

    explicit VideoUpdater(QObject* parent = nullptr);
    ~VideoUpdater() override;

    // False: no file can be decoded in this build; the feeder stays closed.
    bool Open(const QString& path);
    void Play();
    void Pause();
    void Stop();
    void Close();
    int GetState() const { return m_state; }

signals:
    void StateChanged();
    void FrameUpdated();

private:
    void SetState(int state);

    int m_state = Stopped;
};
