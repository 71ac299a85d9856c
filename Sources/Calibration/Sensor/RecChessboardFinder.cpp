/*
 * Hands live colour frames from the stream's thread to a checker thread that searches one at a
 * time for the board and publishes the result as a flag. OnNewData passes a frame on only while
 * the finder is enabled; OnFrame stores it and offers it through Submit, which refuses while a
 * search is pending. The board size has to be set before enabling, since Run reads it without a
 * lock.
 */
#include "Sources/Calibration/Sensor/RecChessboardFinder.h"

#include "Sources/Utils/Threads/Threading.h"

void RecChessboardFinder::NewDataListener::OnNewData(RecFrame* frame)
{
    if (m_finder != nullptr && m_finder->IsEnabled())
        m_finder->OnFrame(frame);
}

RecChessboardFinder::ChessboardChecker::~ChessboardChecker()
{
    Stop();
}

void RecChessboardFinder::ChessboardChecker::Start()
{
    if (IsRunning())
        return;
    // Cleared before the thread starts, because Run tests it first and would return at once on a
    // request left from the last Stop.
    m_stopRequested.store(false, std::memory_order_release);
    if (RecThread::Start())
        m_running.store(true, std::memory_order_release);
}

void RecChessboardFinder::ChessboardChecker::Stop()
{
    if (!IsRunning())
        return;
    m_stopRequested.store(true, std::memory_order_release);
    // Run looks at the request only between searches, so this can block for one whole search or
    // one 500 ms sleep.
    Wait();
    m_running.store(false, std::memory_order_release);
}

void RecChessboardFinder::ChessboardChecker::SetBoardSize(int columns, int rows)
{
    m_columns = columns;
    m_rows = rows;
}

bool RecChessboardFinder::ChessboardChecker::Submit(const RecFrameSet& frameSet)
{
    if (m_pending.load(std::memory_order_acquire))
        return false;
    frameSet.CopyTo(m_frameSet);
    m_pending.store(true, std::memory_order_release);
    return true;
}

void RecChessboardFinder::ChessboardChecker::Run()
{
    while (!m_stopRequested.load(std::memory_order_acquire)) {
        if (!m_pending.load(std::memory_order_acquire)) {
            Threading::SleepMs(500);
            continue;
        }
        m_corners.Clear();
        const bool found = m_calibration.FindChessboardInFrameSet(&m_frameSet, m_columns, m_rows, false, m_corners);
        m_finder->SetFound(found);
        m_pending.store(false, std::memory_order_release);
    }
}

RecChessboardFinder::RecChessboardFinder()
    : m_listener(std::make_unique<NewDataListener>(this))
    , m_checker(std::make_unique<ChessboardChecker>(this))
    , m_frameSet(std::make_unique<RecFrameSet>())
{
}

RecChessboardFinder::~RecChessboardFinder()
{
    // A listener still registered somewhere then leaves the frames alone.
    m_enabled.store(false, std::memory_order_release);
    // Joined before anything is released, since Run still writes its result through m_finder.
    m_checker->Stop();
    m_frameSet.reset();
    m_checker.reset();
    m_listener.reset();
}

void RecChessboardFinder::SetEnabled(bool enabled)
{
    m_enabled.store(enabled, std::memory_order_release);
    if (enabled)
        m_checker->Start();
    else
        m_checker->Stop();
}

void RecChessboardFinder::SetBoardSize(int columns, int rows)
{
    m_checker->SetBoardSize(columns, rows);
}

void RecChessboardFinder::OnFrame(RecFrame* frame)
{
    if (frame == nullptr || !m_frameSet)
        return;
    const std::vector<std::uint8_t>& data = frame->Data();
    m_frameSet->color.Assign(data.data(), static_cast<int>(data.size()), frame->Info());
    m_checker->Submit(*m_frameSet);
}
