/*
 * Builds a video timeline on top of one AdvancedSlider that carries three handles and two grooves.
 * The constructor keeps the indices that the slider hands out, and the other methods use them to
 * address a handle or a groove. Value, marks, range and steps live in the slider alone, so getters
 * read them back and setters write them through with no copy to keep in step. In the other
 * direction, two slots compare the slider's handle index with the stored ones and emit the
 * matching signal.
 */
#include "widgets/playbar/Timeline.h"

#include "widgets/playbar/PlayBarResources.h"
#include "widgets/slider/AdvancedSlider.h"

#include <QVBoxLayout>

namespace vexawidgets {

namespace {

// Qt style sheets write the :: of a namespaced class as --, hence vexawidgets--Handle. The ids
// after # are the same strings the constructor passes to AddHandle, AddGrooveBetween and
// AddGrooveToHandle, so both places have to change together.
const char* const TimelineStyle =
    "vexawidgets--Timeline { background: white; }"
    "vexawidgets--Groove { border: 0px solid; border-radius: 2px; min-height: 8px; max-height: 8px;"
    " background: #f1f2f2; }"
    "vexawidgets--Groove#select { background: #828282; border-radius: 0px; }"
    "vexawidgets--Groove#time { background: #828282; }"
    "vexawidgets--Handle#value { border: 0px solid; border-radius: 4px; min-width: 8px; max-width: 8px;"
    " min-height: 20px; max-height: 20px; background: #333333; }"
    "vexawidgets--Handle#value:hover, vexawidgets--Handle#value:focus { background: black; }"
    "vexawidgets--Handle#startmark, vexawidgets--Handle#endmark { min-width: 8px; max-width: 8px;"
    " min-height: 16px; max-height: 16px; margin-top: 2px; }"
    "vexawidgets--Handle#startmark { image: url(:/vexawidgets/Icons/left_mark_gray.svg); }"
    "vexawidgets--Handle#startmark:hover, vexawidgets--Handle#startmark:focus"
    " { image: url(:/vexawidgets/Icons/left_mark_black.svg); }"
    "vexawidgets--Handle#endmark { image: url(:/vexawidgets/Icons/right_mark_gray.svg); }"
    "vexawidgets--Handle#endmark:hover, vexawidgets--Handle#endmark:focus"
    " { image: url(:/vexawidgets/Icons/right_mark_black.svg); }";

} // namespace

Timeline::Timeline(QWidget* parent)
    : QFrame(parent)
{
    // Comes before the style sheet is set, since its mark images have :/ resource paths.
    InitPlayBarResources();
    auto* layout = new QVBoxLayout(this);
    m_slider = new AdvancedSlider(this);
    m_slider->SetLeftMargin(10);
    m_slider->SetRightMargin(10);
    layout->addWidget(m_slider);

    m_startMark = m_slider->AddHandle(QStringLiteral("startmark"), Handle::LeftOfPosition);
    m_endMark = m_slider->AddHandle(QStringLiteral("endmark"), Handle::RightOfPosition);
    m_valueHandle = m_slider->AddHandle(QStringLiteral("value"), Handle::CentredOnPosition);
    m_selectGroove = m_slider->AddGrooveBetween(m_startMark, m_endMark, QStringLiteral("select"));
    m_timeGroove = m_slider->AddGrooveToHandle(m_valueHandle, QStringLiteral("time"));

    // The handles get their first positions before the limits between the marks exist, so neither
    // mark can hold the other back here.
    m_slider->SetHandleValue(m_startMark, m_slider->Minimum());
    m_slider->SetHandleValue(m_endMark, m_slider->Maximum());
    m_slider->SetHandleValue(m_valueHandle, 0);
    // From here on the start mark bounds the end mark from below and the end mark bounds the start
    // mark from above.
    m_slider->AddLowerLimit(m_endMark, m_startMark, 0);
    m_slider->AddUpperLimit(m_startMark, m_endMark, 0);

    m_slider->FocusHandle(m_valueHandle);
    ShowSelectionFace(false);

    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setStyleSheet(QString::fromLatin1(TimelineStyle));

    // Connected last, so nothing the set-up above does to the slider reaches the slots.
    connect(m_slider, &AdvancedSlider::SignalGrabChanged, this, &Timeline::OnGrabChanged);
    connect(m_slider, &AdvancedSlider::SignalValueChangedByUser, this, &Timeline::OnValueChangedByUser);
}

int Timeline::Value() const
{
    return m_slider->HandleValue(m_valueHandle);
}

void Timeline::SetValue(int value)
{
    m_slider->SetHandleValue(m_valueHandle, value);
}

int Timeline::StartMark() const
{
    return m_slider->HandleValue(m_startMark);
}

int Timeline::EndMark() const
{
    return m_slider->HandleValue(m_endMark);
}

void Timeline::SetStartMark(int value)
{
    // With marks at 10 and 50 in a range of 0..100, SetStartMark(70) first sends the end mark to
    // 100 and then places the start mark at 70; otherwise the limit at 50 would stand in the way.
    // An end mark equal to value stays where it is.
    if (EndMark() < value)
        m_slider->SetHandleValue(m_endMark, Maximum());
    m_slider->SetHandleValue(m_startMark, value);
    ShowSelectionFace(true);
}

void Timeline::SetEndMark(int value)
{
    // The mirror case: with marks at 40 and 80 in 0..100, SetEndMark(20) sends the start mark to 0
    // before the end mark goes to 20.
    if (value < StartMark())
        m_slider->SetHandleValue(m_startMark, Minimum());
    m_slider->SetHandleValue(m_endMark, value);
    ShowSelectionFace(true);
}

void Timeline::ShowMarks()
{
    ShowSelectionFace(true);
}

void Timeline::HideMarks()
{
    ShowSelectionFace(false);
}

void Timeline::PlaceMarksAtEnds()
{
    // Each mark is limited by the other; start, end, start again reaches
    // both ends whichever way the range moved.
    m_slider->SetHandleValue(m_startMark, Minimum());
    m_slider->SetHandleValue(m_endMark, Maximum());
    // Needed when the end mark's old position held the first call back: if that mark stood at 20
    // and the minimum is now 50, the start mark can reach 50 only after the end mark has moved up.
    m_slider->SetHandleValue(m_startMark, Minimum());
}

void Timeline::ResetMarks()
{
    PlaceMarksAtEnds();
    ShowSelectionFace(false);
}

bool Timeline::MarksShown() const
{
    // One mark answers for both, because ShowSelectionFace switches them together.
    return m_slider->IsHandleVisible(m_startMark);
}

// Shows one of the two grooves and hides the other. The value handle is not touched, so it stays
// in both faces, and hidden marks keep their positions for the next ShowMarks.
void Timeline::ShowSelectionFace(bool selection)
{
    m_slider->SetHandleVisible(m_startMark, selection);
    m_slider->SetHandleVisible(m_endMark, selection);
    m_slider->SetGrooveVisible(m_timeGroove, !selection);
    m_slider->SetGrooveVisible(m_selectGroove, selection);
}

int Timeline::Minimum() const
{
    return m_slider->Minimum();
}

void Timeline::SetMinimum(int value)
{
    m_slider->SetMinimum(value);
}

int Timeline::Maximum() const
{
    return m_slider->Maximum();
}

void Timeline::SetMaximum(int value)
{
    m_slider->SetMaximum(value);
}

int Timeline::SingleStep() const
{
    return m_slider->SingleStep();
}

void Timeline::SetSingleStep(int step)
{
    m_slider->SetSingleStep(step);
}

int Timeline::WheelStep() const
{
    return m_slider->WheelStep();
}

void Timeline::SetWheelStep(int step)
{
    m_slider->SetWheelStep(step);
}

int Timeline::PageStep() const
{
    return m_slider->PageStep();
}

void Timeline::SetPageStep(int step)
{
    m_slider->SetPageStep(step);
}

void Timeline::OnGrabChanged(size_t handleIndex, bool state)
{
    if (handleIndex == m_valueHandle)
        emit SignalGrabChanged(state);
    else if (handleIndex == m_startMark)
        emit SignalStartMarkGrabChanged(state);
    else if (handleIndex == m_endMark)
        emit SignalEndMarkGrabChanged(state);
}

// The indices are known only at run time, so an if chain picks the signal. A handle added from
// outside through Slider() matches none of them and emits nothing here.
void Timeline::OnValueChangedByUser(size_t handleIndex, int value)
{
    if (handleIndex == m_valueHandle)
        emit SignalValueChangedByUser(value);
    else if (handleIndex == m_startMark)
        emit SignalStartMarkChangedByUser(value);
    else if (handleIndex == m_endMark)
        emit SignalEndMarkChangedByUser(value);
}

} // namespace vexawidgets
