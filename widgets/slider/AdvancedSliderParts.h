#pragma once

#include <QFrame>

#include <cstddef>
#include <utility>
#include <vector>

namespace vexawidgets {

class Handle;

// A bar of the slider. Its extent follows the slider's handles by kind;
// hovered tells the slider that a press landed on a groove.
class Groove : public QFrame
{
    Q_OBJECT
public:
    enum Kind
    {
        WholeTrack = 0,
        TrackStartToHandle = 1,  // from the track start to handle b
        HandleToTrackEnd = 2,    // from handle a to the track end
        BetweenHandles = 3,      // from handle a to handle b
    };

    Groove(int kind, size_t handleA, size_t handleB, QWidget* parent);

    int kind = WholeTrack;
    size_t handleA = 0;
    size_t handleB = 0;
    bool hovered = false;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// A handle of the slider. A press grabs it and is passed on to the slider,
// which does the dragging.
class Handle : public QFrame
{
    Q_OBJECT
public:
    enum Anchor
    {
        LeftOfPosition = 0,   // right edge at the position
        CentredOnPosition = 1,
        RightOfPosition = 2,  // left edge at the position
    };

    Handle(int anchor, size_t index, QWidget* parent);

    // Sets the grabbed flag and reports the new state.
    void SetGrabbed(bool grabbed);

    int anchor = CentredOnPosition;
    int value = 0;
    size_t index = 0;
    bool grabbed = false;
    // (other handle, offset): value >= other's value + offset.
    std::vector<std::pair<size_t, int>> lowerLimits;
    // (other handle, offset): value <= other's value + offset.
    std::vector<std::pair<size_t, int>> upperLimits;

signals:
    void SignalGrabChanged(size_t handleIndex, bool state);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace vexawidgets
