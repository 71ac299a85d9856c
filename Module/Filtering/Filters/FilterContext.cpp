/*
 * Creates a filter context from a built OpenCL program and hands out images and filters that share
 * its token and buffer pool. A host image is validated first, then given a pooled buffer through
 * NewImage, and filled last.
 */
#include "Module/Filtering/Filters/FilterContext.h"

namespace orbq::filters {

// The pool takes its queue from the member m_program, so m_program must stay declared before
// m_pool.
OpenCLFilterContextImp::OpenCLFilterContextImp(const vexafilter::OpenCLProgramData& program)
    : m_program(program)
    , m_token(std::make_shared<ContextToken>())
    , m_pool(std::make_shared<GPUBufferPool>(m_program.queue))
{
}

std::shared_ptr<ContextToken> OpenCLFilterContextImp::GetToken() const
{
    return m_token;
}

std::shared_ptr<IFilterImage> OpenCLFilterContextImp::NewImageFromHost(const IHostImage* host)
{
    if (!host)
        return nullptr;
    const FilterImageDesc desc = host->GetDescription();
    // Checked before the pool is asked, so a refused host costs no buffer.
    if (!IsValid(desc))
        return nullptr;
    std::shared_ptr<IFilterImage> image = NewImage(desc);
    // On a failed upload the new image goes out of scope here and gives up its share of the
    // buffer.
    if (!image || !image->Upload(host))
        return nullptr;
    return image;
}

std::shared_ptr<IFilterImage> OpenCLFilterContextImp::NewImage(const FilterImageDesc& desc)
{
    // An invalid description has ByteSize 0, so the pool is then asked for zero bytes.
    std::shared_ptr<GPUBuffer> buffer = m_pool->Request(std::uint64_t(ByteSize(desc)));
    if (!buffer)
        return nullptr;
    return std::make_shared<OpenCLFilterImageImp>(m_token, desc, std::move(buffer));
}

std::shared_ptr<IFilter> OpenCLFilterContextImp::NewFilter(const std::string& name)
{
    if (name == "color")
        return std::make_shared<OpenCLColorFilter>(m_program, m_token, m_pool);
    if (name == "sharpen")
        return std::make_shared<OpenCLSharpenFilter>(m_program, m_token, m_pool);
    return nullptr;
}

std::shared_ptr<IFilterContext> NewFilterContext(const vexafilter::BinaryBuildResult& build, std::string& log)
{
    vexafilter::OpenCLProgramData program;
    const bool created = vexafilter::CreateProgramFromBinary(build, program);
    log = program.log;
    if (!created)
        return nullptr;
    return std::make_shared<OpenCLFilterContextImp>(program);
}

} // namespace orbq::filters
