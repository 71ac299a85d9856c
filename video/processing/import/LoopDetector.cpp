/*
 * Wraps a cycle finder that is replaced at each start, passing its progress and its end on to one
 * delegate.
 */
#include "video/processing/import/LoopDetector.h"

#include "video/processing/CycleFinder.h"

#include <utility>

namespace revidovuz {

LoopDetector::LoopDetector(ILoopDetectorDelegate* delegate, CycleFinderFactory factory)
    : m_delegate(delegate), m_factory(std::move(factory))
{
    if (!m_factory)
        m_factory = [](std::shared_ptr<vimage::IImageArray> frames) { return vcv::CreateCycleFinder(std::move(frames)); };
}

bool LoopDetector::Start(std::shared_ptr<vimage::IImageArray> frames, int32_t n, int32_t mode)
{
    // Released before the factory runs, so the old search is over before a new finder exists.
    m_finder.reset();
    m_finder = m_factory(std::move(frames));
    if (!m_finder)
        return false;
    // The callbacks hold a copy of the pointer and not this, so they never touch the detector's
    // members.
    ILoopDetectorDelegate* const delegate = m_delegate;
    m_finder->SetProgressCallback([delegate](double fraction) {
        if (delegate)
            delegate->OnLoopDetectionProgress(fraction);
    });
    m_finder->SetFinishedCallback([delegate](bool success) {
        if (delegate)
            delegate->OnLoopDetectionComplete(success);
    });
    // Comes after both callbacks are set, so no report can be missed.
    m_finder->FindAsync(n, mode);
    return true;
}

vcv::CycleInfo LoopDetector::GetResult() const
{
    return m_finder ? m_finder->GetResult() : vcv::CycleInfo{};
}

} // namespace revidovuz
