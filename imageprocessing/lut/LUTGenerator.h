#pragma once

#include "imageprocessing/lut/LUTFactory.h"

#include <condition_variable>
#include <mutex>

namespace revidovuz {

class ILUTGeneratorDelegate
{
public:
    virtual ~ILUTGeneratorDelegate() = default;
    virtual void OnLUTProgress(double fraction) = 0;
    // Also told of an empty table.
    virtual void OnLUTGenerated(std::shared_ptr<vexaprocess::LUTWrap> table) = 0;
};

// Gets tables one at a time; notifications arrive on the generating thread.
class LUTGenerator
{
public:
    // The delegate (may be null) is not owned and must outlive the generator.
    explicit LUTGenerator(ILUTGeneratorDelegate* delegate);
    // Waits for the generations in progress.
    ~LUTGenerator();
    LUTGenerator(const LUTGenerator&) = delete;
    LUTGenerator& operator=(const LUTGenerator&) = delete;

    // Blocks until the table is ready; empty for an empty folder.
    std::shared_ptr<vexaprocess::LUTWrap> Generate(const LUTGenerationParams& params);
    // The same on a thread of its own; the table reaches only the delegate.
    void GenerateInBackground(const LUTGenerationParams& params);
    // Blocks until no generation is in progress.
    void WaitForAll();

private:
    std::shared_ptr<vexaprocess::LUTWrap> Run(const LUTGenerationParams& params);

    ILUTGeneratorDelegate* m_delegate;
    int m_inProgress = 0; // guarded by m_countMutex
    std::mutex m_countMutex;
    std::condition_variable m_idle;
    std::mutex m_generationMutex;
};

} // namespace revidovuz
