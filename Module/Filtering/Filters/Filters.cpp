/*
 * Turns a parameter text into a kernel name and a parameter buffer, then runs that kernel over
 * device images. SetParameters has to succeed before Apply or ApplyToPixel, which refuse to run
 * without a name, a parameter buffer and a pool. The concrete filters supply just the name and the
 * bytes, while the base class handles buffers and launches. Apply returns once the launch is
 * queued, so the pixels are settled only when a later blocking step on the same queue has passed
 * it.
 */
#include "Module/Filtering/Filters/Filters.h"

#include "Module/Filtering/Filters/ColorTables.h"
#include "Module/Filtering/Filters/FilterParams.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>

namespace orbq::filters {

OpenCLFilterBase::OpenCLFilterBase(vexafilter::OpenCLProgramData program, std::shared_ptr<ContextToken> token,
                                   std::shared_ptr<GPUBufferPool> pool)
    : m_program(std::move(program))
    , m_token(std::move(token))
    , m_pool(std::move(pool))
{
}

OpenCLFilterBase::~OpenCLFilterBase()
{
    if (m_program.queue())
        m_program.queue.finish();
}

std::shared_ptr<ContextToken> OpenCLFilterBase::GetToken() const
{
    return m_token;
}

bool OpenCLFilterBase::SetParameters(const std::string& text)
{
    // A wrongly typed value must not cross into the caller (a Qt slot):
    // it fails here and leaves the parameter buffer as it was.
    try {
        return SetParametersUnchecked(text);
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

bool OpenCLFilterBase::SetParametersUnchecked(const std::string& text)
{
    // Both virtual calls come before any member changes, so a JSON exception from either one
    // leaves the old name and buffer in place.
    std::string name = GetKernelName(text);
    const std::vector<std::uint8_t> data = MakeParameterData(text);
    m_kernelName = std::move(name);
    // The new name is already stored here; dropping the buffer is what makes Apply refuse until a
    // later text succeeds.
    if (data.empty()) {
        m_parameters.reset();
        return false;
    }
    // A buffer of the right size is overwritten in place. Launches already queued still read the
    // old bytes because Write's blocking map waits behind them, which relies on the pool and the
    // program sharing one in-order queue.
    if (!m_parameters || m_parameters->Size() != data.size())
        m_parameters = m_pool ? m_pool->Request(data.size()) : nullptr;
    return m_parameters && m_parameters->Write(data.data(), data.size());
}

void OpenCLFilterBase::GlobalRange(std::int32_t width, std::int32_t height, const vexafilter::LocalWorkSize& local,
                                   std::int32_t& globalX, std::int32_t& globalY)
{
    const auto roundUp = [](std::int32_t value, std::int32_t step) {
        // With a step of 16, 100 becomes 115 / 16 * 16 = 112, while 64 stays 64. A step below 1
        // leaves the value alone and avoids dividing by zero.
        return step < 1 ? value : (value + step - 1) / step * step;
    };
    globalX = roundUp(width, local.x);
    globalY = roundUp(height, local.y);
}

std::shared_ptr<IFilterImage> OpenCLFilterBase::Apply(const IFilterImage* image)
{
    // Tokens are compared by identity, since a buffer made in another OpenCL context cannot be
    // used on this queue.
    if (!image || !IsValid(image->GetDescription()) || image->GetToken() != m_token || !m_parameters
        || m_kernelName.empty() || !m_pool)
        return nullptr;
    // Images of this context are all made as OpenCL images.
    const auto* input = dynamic_cast<const OpenCLFilterImageImp*>(image);
    if (!input || !input->Buffer())
        return nullptr;
    const FilterImageDesc desc = input->GetDescription();
    // A recycled buffer keeps its former bytes, so whatever the kernel does not write, such as row
    // padding, is left over from earlier use.
    std::shared_ptr<GPUBuffer> outputBuffer = m_pool->Request(std::uint64_t(ByteSize(desc)));
    if (!outputBuffer)
        return nullptr;
    auto output = std::make_shared<OpenCLFilterImageImp>(m_token, desc, outputBuffer);

    cl_int error = CL_SUCCESS;
    cl::Kernel kernel(m_program.program, m_kernelName.c_str(), &error);
    if (error != CL_SUCCESS)
        return nullptr;
    const cl::Buffer inputMemory = input->Buffer()->GetBuffer();
    const cl::Buffer parameterMemory = m_parameters->GetBuffer();
    const cl::Buffer outputMemory = outputBuffer->GetBuffer();
    const auto queueHandle = static_cast<cl_ulong>(reinterpret_cast<std::uintptr_t>(m_program.queue()));
    // Every kernel launched here gets this same argument list, so it must declare its parameters
    // in this order and with these sizes. The true width and height are passed because the rounded
    // range can reach past the image.
    kernel.setArg(0, desc.width);
    kernel.setArg(1, desc.height);
    kernel.setArg(2, desc.stride);
    kernel.setArg(3, desc.channels);
    kernel.setArg(4, inputMemory);
    kernel.setArg(5, parameterMemory);
    kernel.setArg(6, outputMemory);
    kernel.setArg(7, queueHandle);

    std::int32_t globalX = 0;
    std::int32_t globalY = 0;
    GlobalRange(desc.width, desc.height, m_program.localWorkSize, globalX, globalY);
    cl::Event done;
    // The input or parameter buffer may go back to the pool before this launch has run; the
    // in-order queue keeps later commands on a reused buffer behind it.
    error = m_program.queue.enqueueNDRangeKernel(kernel, cl::NullRange, cl::NDRange(globalX, globalY),
                                                 cl::NDRange(m_program.localWorkSize.x, m_program.localWorkSize.y),
                                                 nullptr, &done);
    if (error != CL_SUCCESS)
        return nullptr;
    return output;
}

bool OpenCLFilterBase::ApplyToPixel(std::uint32_t in, std::uint32_t& out)
{
    if (!m_parameters || m_kernelName.empty() || !m_pool)
        return false;
    // Shifts fix the byte order whatever the host's own: 0xFF102030 is stored as 30 20 10 FF.
    const std::uint8_t bytes[4] = {std::uint8_t(in), std::uint8_t(in >> 8), std::uint8_t(in >> 16),
                                   std::uint8_t(in >> 24)};
    std::shared_ptr<GPUBuffer> buffer = m_pool->Request(4);
    if (!buffer || !buffer->Write(bytes, 4))
        return false;
    const OpenCLFilterImageImp pixel(m_token, FilterImageDesc{1, 1, 4, 4}, buffer);
    const std::shared_ptr<IFilterImage> result = Apply(&pixel);
    const auto* filtered = dynamic_cast<const OpenCLFilterImageImp*>(result.get());
    std::uint8_t read[4] = {};
    // Read blocks until the launch has finished. The output word is assigned only after it
    // succeeds, so a failure leaves the caller's value alone.
    if (!filtered || !filtered->Buffer() || !filtered->Buffer()->Read(read, 4))
        return false;
    out = std::uint32_t(read[0]) | std::uint32_t(read[1]) << 8 | std::uint32_t(read[2]) << 16
        | std::uint32_t(read[3]) << 24;
    return true;
}

std::int32_t SharpenAmount(float sharpness)
{
    const float scaled = std::round(sharpness * 100.0f);
    // NaN and the range limits are handled before the cast, because converting such a float to an
    // integer can be undefined. A sharpness of 0.256 gives 26, 1.7 gives 100, and NaN or a
    // negative gives 0.
    if (std::isnan(scaled) || scaled <= 0.0f)
        return 0;
    return scaled >= 100.0f ? 100 : static_cast<std::int32_t>(scaled);
}

std::vector<std::uint8_t> OpenCLSharpenFilter::MakeParameterData(const std::string& text)
{
    float sharpness = 0.0f;
    // No bytes means the text was refused, which SetParametersUnchecked turns into false.
    if (!ReadSharpness(text, sharpness))
        return {};
    const auto amount = static_cast<std::uint32_t>(SharpenAmount(sharpness));
    // The amount is stored low byte first: 50 becomes 32 00 00 00 in hexadecimal.
    return {std::uint8_t(amount), std::uint8_t(amount >> 8), std::uint8_t(amount >> 16), std::uint8_t(amount >> 24)};
}

std::string OpenCLSharpenFilter::GetKernelName(const std::string&)
{
    return "ApplySharpness";
}

std::vector<std::uint8_t> OpenCLColorFilter::MakeParameterData(const std::string& text)
{
    ColorFilterParams params;
    if (!ReadColorFilterParams(text, params))
        return {};
    return BuildColorFilterData(params);
}

std::string OpenCLColorFilter::GetKernelName(const std::string& text)
{
    // The text is parsed here again, separately from MakeParameterData; both must read it alike,
    // or the selected kernel would not match the layout of its bytes.
    ColorFilterParams params;
    if (!ReadColorFilterParams(text, params))
        return {};
    return ColorKernelName(params);
}

} // namespace orbq::filters
