/*
 * Makes lookup tables through a factory for the given folder, on the caller's thread or on a
 * detached one. Both entry points count the generation first and then share Run, which holds
 * m_generationMutex through the factory work and the final delegate call. The count, under its own
 * mutex, is what WaitForAll and the destructor wait on.
 */
#include "imageprocessing/lut/LUTGenerator.h"

#include <thread>

namespace revidovuz {

LUTGenerator::LUTGenerator(ILUTGeneratorDelegate* delegate) : m_delegate(delegate) {}

LUTGenerator::~LUTGenerator()
{
    WaitForAll();
}

std::shared_ptr<vexaprocess::LUTWrap> LUTGenerator::Generate(const LUTGenerationParams& params)
{
    {
        std::lock_guard<std::mutex> lock(m_countMutex);
        ++m_inProgress;
    }
    return Run(params);
}

void LUTGenerator::GenerateInBackground(const LUTGenerationParams& params)
{
    {
        // Counted before the thread starts, so a WaitForAll right after this call already sees the
        // work.
        std::lock_guard<std::mutex> lock(m_countMutex);
        ++m_inProgress;
    }
    std::thread([this, params] { Run(params); }).detach();
}

void LUTGenerator::WaitForAll()
{
    std::unique_lock<std::mutex> lock(m_countMutex);
    m_idle.wait(lock, [this] { return m_inProgress == 0; });
}

std::shared_ptr<vexaprocess::LUTWrap> LUTGenerator::Run(const LUTGenerationParams& params)
{
    std::shared_ptr<vexaprocess::LUTWrap> table;
    {
        std::lock_guard<std::mutex> generation(m_generationMutex);
        if (!params.folder.empty()) {
            if (auto factory = vexaprocess::CreateLUTFactory(params.folder)) {
                vexaprocess::LUTProgress progress;
                if (m_delegate)
                    progress = [delegate = m_delegate](double fraction) { delegate->OnLUTProgress(fraction); };
                table = params.decode ? factory->GetLUT(params, progress).lut
                                      : factory->GetExportLUT(params, progress).lut;
            }
        }
        // Called with m_generationMutex held and the count not yet lowered, so the delegate must
        // not call Generate or WaitForAll from here.
        if (m_delegate)
            m_delegate->OnLUTGenerated(table);
    }
    // Announced last: the destructor may run as soon as the count is 0.
    std::lock_guard<std::mutex> lock(m_countMutex);
    --m_inProgress;
    // Notified under the lock: a waiting destructor cannot go on to destroy m_idle before this
    // call ends.
    m_idle.notify_all();
    return table;
}

} // namespace revidovuz
