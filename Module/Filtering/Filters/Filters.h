#pragma once

#include "Module/Filtering/Device/ProgramBuild.h"
#include "Module/Filtering/Filters/FilterImage.h"
#include "Module/Filtering/Filters/GPUBufferPool.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orbq::filters {

// A GPU filter of one filter context. Nothing throws out of it; one filter
// (with its context) is used by one thread at a time.
class IFilter
{
public:
    virtual ~IFilter() = default;
    virtual std::shared_ptr<ContextToken> GetToken() const = 0;
    // True when the filter now holds a kernel and parameter bytes for text.
    virtual bool SetParameters(const std::string& text) = 0;
    // The filtered image (same description, a new buffer), or empty.
    virtual std::shared_ptr<IFilterImage> Apply(const IFilterImage* image) = 0;
    // Filters one pixel, bytes in memory order (blue, green, red, alpha for
    // the word alpha << 24 | red << 16 | green << 8 | blue); out stays on failure.
    virtual bool ApplyToPixel(std::uint32_t in, std::uint32_t& out) = 0;
};

// The life of an OpenCL filter: a parameter text becomes a kernel name and a
// parameter buffer; Apply enqueues that kernel over an image into a new
// pooled image and returns without waiting.
class OpenCLFilterBase : public IFilter
{
public:
    OpenCLFilterBase(vexafilter::OpenCLProgramData program, std::shared_ptr<ContextToken> token,
                     std::shared_ptr<GPUBufferPool> pool);
    // Waits for the launches still queued: the device may compile a kernel
    // only when it runs it, and a launch outliving its filter could outlive
    // the process's OpenCL and compiler state at exit.
    ~OpenCLFilterBase() override;

    std::shared_ptr<ContextToken> GetToken() const override;
    bool SetParameters(const std::string& text) override;
    std::shared_ptr<IFilterImage> Apply(const IFilterImage* image) override;
    bool ApplyToPixel(std::uint32_t in, std::uint32_t& out) override;

    // Parameter bytes of a text; empty when the text yields nothing.
    virtual std::vector<std::uint8_t> MakeParameterData(const std::string& text) = 0;
    // The kernel a text selects; empty when none.
    virtual std::string GetKernelName(const std::string& text) = 0;

    // The global range of an Apply over width × height: each rounded up to
    // a whole number of work-groups.
    static void GlobalRange(std::int32_t width, std::int32_t height, const vexafilter::LocalWorkSize& local,
                            std::int32_t& globalX, std::int32_t& globalY);
    // For tests: the current parameter buffer and kernel name.
    const std::shared_ptr<GPUBuffer>& ParameterBuffer() const { return m_parameters; }
    const std::string& KernelName() const { return m_kernelName; }

private:
    bool SetParametersUnchecked(const std::string& text);

    vexafilter::OpenCLProgramData m_program;
    std::shared_ptr<ContextToken> m_token;
    std::shared_ptr<GPUBufferPool> m_pool;
    std::shared_ptr<GPUBuffer> m_parameters;
    std::string m_kernelName;
};

// "sharpen": one amount 0..100 from "sharpness" × 100.
class OpenCLSharpenFilter : public OpenCLFilterBase
{
public:
    using OpenCLFilterBase::OpenCLFilterBase;
    std::vector<std::uint8_t> MakeParameterData(const std::string& text) override;
    std::string GetKernelName(const std::string& text) override;
};

// "color": balance, points, brightness, contrast, saturation, vibrance,
// levels and curve as tables and two amounts.
class OpenCLColorFilter : public OpenCLFilterBase
{
public:
    using OpenCLFilterBase::OpenCLFilterBase;
    std::vector<std::uint8_t> MakeParameterData(const std::string& text) override;
    std::string GetKernelName(const std::string& text) override;
};

// The sharpen amount of a sharpness: × 100 rounded, clamped to 0..100.
std::int32_t SharpenAmount(float sharpness);

} // namespace orbq::filters
