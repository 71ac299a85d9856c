#pragma once

#include "Module/Filtering/Device/ProgramBuild.h"
#include "Module/Filtering/Filters/FilterImage.h"
#include "Module/Filtering/Filters/Filters.h"
#include "Module/Filtering/Filters/GPUBufferPool.h"

#include <memory>
#include <string>

namespace orbq::filters {

// The one way image processing reaches OpenCL: a loaded "filters" program
// with its queue, the token that marks everything made here and the buffer
// pool. Takes no lock; one thread at a time uses a context with its images
// and filters.
class IFilterContext
{
public:
    virtual ~IFilterContext() = default;
    virtual std::shared_ptr<ContextToken> GetToken() const = 0;
    // The host's pixels on the device; empty for a null host, a description
    // the filters refuse (see IsValid) or a failed upload.
    virtual std::shared_ptr<IFilterImage> NewImageFromHost(const IHostImage* host) = 0;
    // An unfilled image of the description's byte size; empty when the pool
    // has no buffer for it. The description is not checked.
    virtual std::shared_ptr<IFilterImage> NewImage(const FilterImageDesc& desc) = 0;
    // "color" or "sharpen" (exactly); a new filter every call, else empty.
    virtual std::shared_ptr<IFilter> NewFilter(const std::string& name) = 0;
};

class OpenCLFilterContextImp : public IFilterContext
{
public:
    // Use NewFilterContext; public only for make_shared.
    explicit OpenCLFilterContextImp(const vexafilter::OpenCLProgramData& program);

    std::shared_ptr<ContextToken> GetToken() const override;
    std::shared_ptr<IFilterImage> NewImageFromHost(const IHostImage* host) override;
    std::shared_ptr<IFilterImage> NewImage(const FilterImageDesc& desc) override;
    std::shared_ptr<IFilter> NewFilter(const std::string& name) override;

private:
    // Destroyed in reverse: the pool, the token, then the program's handles.
    vexafilter::OpenCLProgramData m_program;
    std::shared_ptr<ContextToken> m_token;
    std::shared_ptr<GPUBufferPool> m_pool;
};

// Loads the kept build into a new context. log is replaced by the program
// creation log in every case; empty on failure.
std::shared_ptr<IFilterContext> NewFilterContext(const vexafilter::BinaryBuildResult& build, std::string& log);

} // namespace orbq::filters
