/*
 * Creates the process-wide progress plate on construction and spies on its presenter's show and
 * hide signals, so a test can count the requests and read their texts. The destructor destroys
 * that same shared plate, so two recorders must not overlap. A recorder has to exist before the
 * action whose plate it should observe.
 */
#pragma once

// The process-wide progress plate over a window of its own, with every show
// it is asked for recorded (caption, suffix).
#include "widgets/progress/ProgressPlate.h"
#include "widgets/progress/ProgressPlatePresenter.h"

#include <QSignalSpy>
#include <QWidget>

#include <memory>

namespace showmeshtest {

class PlateRecorder
{
public:
    PlateRecorder()
    {
        CreateProgressPlate(GetProgressPlate(), &m_window);
        ProgressPlatePresenter* presenter = GetProgressPlate().Presenter();
        m_shows = std::make_unique<QSignalSpy>(presenter, &ProgressPlatePresenter::SignalShow);
        m_hides = std::make_unique<QSignalSpy>(presenter, &ProgressPlatePresenter::SignalHide);
    }
    ~PlateRecorder()
    {
        // The spies watch the presenter, so they go before the plate is destroyed; the window is a
        // member and outlives both.
        m_shows.reset();
        m_hides.reset();
        DestroyProgressPlate(GetProgressPlate());
    }

    int Shows() const { return m_shows->size(); }
    int Hides() const { return m_hides->size(); }
    // The index is zero-based and must be below Shows().
    QString Caption(int show) const { return m_shows->at(show).at(0).toString(); }
    QString Suffix(int show) const { return m_shows->at(show).at(1).toString(); }
    bool IsShown() const { return GetProgressPlate().Presenter()->IsShown(); }

private:
    QWidget m_window;
    std::unique_ptr<QSignalSpy> m_shows;
    std::unique_ptr<QSignalSpy> m_hides;
};

} // namespace showmeshtest
