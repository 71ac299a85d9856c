#pragma once

#include "widgets/slider/AdvancedSliderParts.h"

#include <QFrame>
#include <QString>

#include <cstddef>
#include <vector>

namespace vexawidgets {

// A horizontal slider assembled from child widgets: a main groove, any
// number of handles (tied to each other by limits) and extra grooves whose
// extent follows the handles. Handles move by mouse, keys and wheel; only
// those user moves are signalled. The owner styles the parts through their
// object names. GUI thread only.
class AdvancedSlider : public QFrame
{
    Q_OBJECT
public:
    static constexpr size_t NoHandle = size_t(-1);

    explicit AdvancedSlider(QWidget* parent = nullptr);

    // Returns the new handle's index.
    size_t AddHandle(const QString& objectName, int anchor);
    // value(handle) >= value(other) + offset, respectively <=. Ignored for
    // an index outside the list or a handle tied to itself.
    void AddLowerLimit(size_t handle, size_t other, int offset);
    void AddUpperLimit(size_t handle, size_t other, int offset);
    // Return the new groove's index.
    size_t AddGrooveBetween(size_t handleA, size_t handleB, const QString& objectName);
    size_t AddGrooveFromHandle(size_t handleA, const QString& objectName);
    size_t AddGrooveToHandle(size_t handleB, const QString& objectName);

    void SetMinimum(int value);
    void SetMaximum(int value);
    void SetLeftMargin(int pixels);
    void SetRightMargin(int pixels);
    void SetSingleStep(int step) { m_singleStep = step; }
    void SetWheelStep(int step) { m_wheelStep = step; }
    void SetPageStep(int step) { m_pageStep = step; }
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    int LeftMargin() const { return m_leftMargin; }
    int RightMargin() const { return m_rightMargin; }
    int SingleStep() const { return m_singleStep; }
    int WheelStep() const { return m_wheelStep; }
    int PageStep() const { return m_pageStep; }

    // Clamped to the range, then to the handle's limits; no signal.
    void SetHandleValue(size_t handle, int value);
    int HandleValue(size_t handle) const;
    void SetHandleVisible(size_t handle, bool visible);
    void SetGrooveVisible(size_t groove, bool visible);
    // The handle a groove press moves; also takes keyboard focus.
    void FocusHandle(size_t handle);

    size_t HandleCount() const { return m_handles.size(); }
    size_t GrooveCount() const { return m_grooves.size(); }
    Handle* GetHandle(size_t handle) const;
    Groove* GetGroove(size_t groove) const;
    Groove* MainGroove() const { return m_mainGroove; }
    bool IsHandleVisible(size_t handle) const;
    bool IsGrooveVisible(size_t groove) const;
    bool IsAnyGrooveHovered() const;
    Handle* FirstGrabbedHandle() const;
    int ValueAtPosition(int x) const;
    // Pixel offset of the handle's value from the slider's left edge.
    int HandlePosition(size_t handle) const;

signals:
    void SignalGrabChanged(size_t handleIndex, bool state);
    void SignalValueChangedByUser(size_t handleIndex, int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    size_t AddGroove(int kind, size_t handleA, size_t handleB, const QString& objectName);
    int TrackLength() const;
    int OffsetOfValue(int value) const;
    int ClampAndLimit(const Handle& handle, int value) const;
    void SetValueByUser(Handle* handle, int value);
    Handle* FocusedHandle() const;
    void Relayout();

    Groove* m_mainGroove = nullptr;
    std::vector<Handle*> m_handles;
    std::vector<Groove*> m_grooves;
    Handle* m_currentHandle = nullptr;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_singleStep = 1;
    int m_wheelStep = 3;
    int m_pageStep = 10;
    Handle* m_draggedHandle = nullptr;
};

} // namespace vexawidgets
