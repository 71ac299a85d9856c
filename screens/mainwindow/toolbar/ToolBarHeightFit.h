#pragma once

#include <QObject>
#include <QPointer>

class QEvent;
class QScrollArea;
class QWidget;

// Keeps the buttons of a tool bar in a scroll area within the area's height:
// whenever the bars shown change or the area is resized, the spacing between
// the bars and buttons and the room of the buttons' icons (text under icon)
// are brought down, step by step, only as far as the bars then fit. On a
// screen tall enough nothing changes. The drawn pictures stay as they are
// until the icon room is smaller than the pictures (32 px). Bars that do not
// fit even at the smallest step keep the area's scroll bar. GUI thread.
class ToolBarHeightFit : public QObject
{
public:
    // iconSize: the icon room the window's style gives the buttons.
    ToolBarHeightFit(QScrollArea* area, int iconSize);
    ~ToolBarHeightFit() override;

    // The step now in force: 0 is the bars as built.
    int Step() const { return m_step; }
    // Fits the bars to the area's height now.
    void Fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Compactness
    {
        int spacing; // the largest spacing of a layout, -1 as built
        int icon;    // the icon room of a button
    };

    void Apply(const Compactness& compactness);
    int NeededHeight() const;
    void Schedule();

    QPointer<QScrollArea> m_area;
    QPointer<QWidget> m_viewport;
    QPointer<QWidget> m_content;
    int m_iconSize;
    int m_step = 0;
    bool m_fitting = false;
    bool m_scheduled = false;
};
