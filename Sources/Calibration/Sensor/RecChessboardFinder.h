#pragma once

#include "Sources/Calibration/Sensor/SensorCalibration.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Utils/Threads/RecThread.h"
#include "recorder/RecFrameData.h"

#include <atomic>
#include <memory>

// Watches a live colour stream for a chessboard. The listener copies every
// colour frame into the finder's frame set on the stream's thread and hands
// it to the checker thread when that is idle; the checker searches it and
// raises the found flag. Frames arriving during a search only refresh the
// finder's own frame set, so the stream thread never waits.
class RecChessboardFinder
{
public:
    class NewDataListener : public RecFrame::INewDataListener
    {
    public:
        explicit NewDataListener(RecChessboardFinder* finder) : m_finder(finder) {}
        void OnNewData(RecFrame* frame) override;

    private:
        RecChessboardFinder* m_finder;
    };

    // The checker's frame set changes hands through `pending` alone: the
    // stream thread writes it only while pending is clear and then sets it
    // (release), the checker reads it only after seeing pending set
    // (acquire) and clears it when the search is done.
    class ChessboardChecker : public RecThread
    {
    public:
        explicit ChessboardChecker(RecChessboardFinder* finder) : m_finder(finder) {}
        ~ChessboardChecker() override;
        void Start();
        void Stop();
        // Before the thread runs.
        void SetBoardSize(int columns, int rows);
        // False when a frame set is still waiting to be searched.
        bool Submit(const RecFrameSet& frameSet);
        bool IsRunning() const { return m_running.load(std::memory_order_acquire); }
        bool IsPending() const { return m_pending.load(std::memory_order_acquire); }

    protected:
        void Run() override;

    private:
        RecChessboardFinder* m_finder;
        RecFrameSet m_frameSet;
        std::atomic<bool> m_stopRequested{false};
        std::atomic<bool> m_running{false};
        std::atomic<bool> m_pending{false};
        SensorCalibration m_calibration;
        BiVector<calib::Vec2> m_corners;
        int m_columns = 0;
        int m_rows = 0;
    };

    RecChessboardFinder();
    ~RecChessboardFinder();
    RecChessboardFinder(const RecChessboardFinder&) = delete;
    RecChessboardFinder& operator=(const RecChessboardFinder&) = delete;

    // true starts the checker, false stops it (and waits for it).
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled.load(std::memory_order_acquire); }
    // Before enabling.
    void SetBoardSize(int columns, int rows);
    void OnFrame(RecFrame* frame);
    bool IsFound() const { return m_found.load(std::memory_order_acquire); }
    RecFrame::INewDataListener* Listener() { return m_listener.get(); }
    // The latest frame taken; the stream thread writes it.
    const RecFrameSet& FrameSet() const { return *m_frameSet; }
    const ChessboardChecker& Checker() const { return *m_checker; }

private:
    friend class ChessboardChecker;
    void SetFound(bool found) { m_found.store(found, std::memory_order_release); }

    std::unique_ptr<NewDataListener> m_listener;
    std::unique_ptr<ChessboardChecker> m_checker;
    std::unique_ptr<RecFrameSet> m_frameSet;
    std::atomic<bool> m_enabled{false};
    std::atomic<bool> m_found{false};
};
