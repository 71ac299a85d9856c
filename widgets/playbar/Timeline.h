#pragma once

#include <QFrame>

#include <cstddef>

namespace vexawidgets {

class AdvancedSlider;

// The video timeline: a value handle for the current frame and two trim
// marks over a range of frame indices. Two faces: playback (marks hidden,
// the elapsed groove up to the value) and selection (marks shown, the
// groove between them). Signals fire for user actions only, never for the
// setters.
class Timeline : public QFrame
{
    Q_OBJECT
public:
    explicit Timeline(QWidget* parent = nullptr);

    int Value() const;
    void SetValue(int value);

    int StartMark() const;
    int EndMark() const;
    // Moves the end mark to the maximum first when it lies below value.
    void SetStartMark(int value);
    // Moves the start mark to the minimum first when value lies below it.
    void SetEndMark(int value);
    void ShowMarks();
    void HideMarks();
    // Marks at the range's ends, playback face.
    void ResetMarks();
    // Marks at the range's ends, face unchanged.
    void PlaceMarksAtEnds();
    bool MarksShown() const;

    int Minimum() const;
    void SetMinimum(int value);
    int Maximum() const;
    void SetMaximum(int value);
    int SingleStep() const;
    void SetSingleStep(int step);
    int WheelStep() const;
    void SetWheelStep(int step);
    int PageStep() const;
    void SetPageStep(int step);

    AdvancedSlider* Slider() const { return m_slider; }

signals:
    void SignalValueChangedByUser(int value);
    void SignalGrabChanged(bool value);
    void SignalStartMarkChangedByUser(int value);
    void SignalStartMarkGrabChanged(bool state);
    void SignalEndMarkChangedByUser(int value);
    void SignalEndMarkGrabChanged(bool state);

private slots:
    void OnGrabChanged(size_t handleIndex, bool state);
    void OnValueChangedByUser(size_t handleIndex, int value);

private:
    void ShowSelectionFace(bool selection);

    AdvancedSlider* m_slider = nullptr;
    size_t m_valueHandle = 0;
    size_t m_startMark = 0;
    size_t m_endMark = 0;
    size_t m_selectGroove = 0;
    size_t m_timeGroove = 0;
};

} // namespace vexawidgets
