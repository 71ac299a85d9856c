/*
 * Sharpens 8-bit images with an OpenCL kernel and checks the filter texts given to the image and
 * colour processors. Prepare has to accept its three texts before Process does anything; it stores
 * the sharpening amount that Process later hands to the kernel. Process compiles the kernel when
 * it is first needed and keeps it for later calls, while the two pixel buffers live for one call.
 */
#include "Module/Filtering/Device/GpuProcessors.h"

#include "Module/Filtering/Device/OpenCLQueue.h"
#include "Module/Filtering/Device/SharpenMath.h"
#include "Module/Filtering/Device/SharpenReference.h"

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

namespace vexafilter {

namespace {

// Contraction would let the device fuse the multiply and the subtraction
// and differ from the CPU reference in the last bit.
const char* const kSharpenSource =
    "#pragma OPENCL FP_CONTRACT OFF\n" VELMORA_TEXT(VELMORA_SHARPEN_MATH) "\n"
    R"CL(
__kernel void Sharpen(__global const uchar* src, __global uchar* dst, int cols, int rows, int channels,
                      int colourChannels, int x0, int y0, float amount)
{
    const int x = x0 + (int)get_global_id(0);
    const int y = y0 + (int)get_global_id(1);
    for (int c = 0; c < colourChannels; ++c) {
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0)
                    continue;
                const int sx = clamp(x + dx, 0, cols - 1);
                const int sy = clamp(y + dy, 0, rows - 1);
                sum += src[(sy * cols + sx) * channels + c];
            }
        const int centre = src[(y * cols + x) * channels + c];
        dst[(y * cols + x) * channels + c] = (uchar)SharpenToByte(SharpenChannel(centre, sum, amount));
    }
}
)CL";

// Parses with exceptions turned off, so broken text comes back as a discarded value instead of a
// throw. "{}" passes, while valid JSON of another kind, such as "[1]" or "3", does not.
bool IsJsonObject(const std::string& text)
{
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    return !document.is_discarded() && document.is_object();
}

// Releases an OpenCL object when leaving scope.
template <typename T, cl_int (*Release)(T)>
struct ClHandle
{
    // Filled in after construction, from a create call. A handle still null at scope exit is
    // skipped, so an early return between two creates is fine.
    T handle = nullptr;
    ~ClHandle()
    {
        if (handle)
            Release(handle);
    }
};

} // namespace

// Owns the compiled program and its kernel. BuildKernel fills the two one after the other, so the
// destructor has to cope with either one still being null.
struct ImageProcessorImp::Kernel
{
    cl_program program = nullptr;
    cl_kernel kernel = nullptr;
    ~Kernel()
    {
        if (kernel)
            clReleaseKernel(kernel);
        if (program)
            clReleaseProgram(program);
    }
};

ImageProcessorImp::ImageProcessorImp(std::shared_ptr<OpenCLQueue> queue)
    : m_queue(std::move(queue))
{
}

// Defaulted here and not in the header, because destroying m_kernel needs the complete Kernel
// type. Members go in reverse order of declaration, so the kernel is released before the queue and
// its hold on the context.
ImageProcessorImp::~ImageProcessorImp() = default;

const OpenCLDeviceInfo& ImageProcessorImp::Device() const
{
    return m_queue->Device();
}

// All three texts must be JSON objects, but only the first is read for a value. A rejected call
// also withdraws an earlier success: m_prepared turns false and Process refuses until a later call
// passes.
bool ImageProcessorImp::Prepare(const std::string& colorFilter, const std::string& levelsCurvesFilter,
                                const std::string& thirdFilter)
{
    m_prepared = IsJsonObject(colorFilter) && IsJsonObject(levelsCurvesFilter) && IsJsonObject(thirdFilter);
    if (!m_prepared)
        return false;
    const nlohmann::json filter = nlohmann::json::parse(colorFilter, nullptr, false);
    const auto sharpness = filter.find("sharpness");
    // A missing or non-numeric entry means no sharpening: {"sharpness": 0.5} stores 0.5,
    // {"sharpness": "0.5"} stores 0.
    m_sharpness = sharpness != filter.end() && sharpness->is_number() ? sharpness->get<float>() : 0.0f;
    return true;
}

void ImageProcessorImp::SetHistogramConsumer(std::unique_ptr<VexaImgProc::IHistogramConsumer> consumer)
{
    m_histogramConsumer = std::move(consumer);
}

// Compiles once per processor. A failure leaves m_kernel null, so the next Process call that needs
// the kernel tries again.
bool ImageProcessorImp::BuildKernel()
{
    if (m_kernel)
        return true;
    auto kernel = std::make_unique<Kernel>();
    cl_int error = CL_SUCCESS;
    const char* source = kSharpenSource;
    kernel->program = clCreateProgramWithSource(m_queue->Context(), 1, &source, nullptr, &error);
    if (error != CL_SUCCESS)
        return false;
    const cl_device_id device = m_queue->DeviceId();
    // No callback is passed, so the call returns when the build is done and its result can be
    // tested at once.
    if (clBuildProgram(kernel->program, 1, &device, "-cl-std=CL1.2", nullptr, nullptr) != CL_SUCCESS)
        return false;
    kernel->kernel = clCreateKernel(kernel->program, "Sharpen", &error);
    if (error != CL_SUCCESS)
        return false;
    // Published only when each step has succeeded; a non-null m_kernel therefore means a usable
    // kernel.
    m_kernel = std::move(kernel);
    return true;
}

bool ImageProcessorImp::Process(cv::Mat& image, bool sharpen, const QRectF& rect)
{
    // These checks come before the early successes below, so an unsupported image gives false even
    // when no sharpening is asked for.
    if (!m_prepared || image.empty() || image.depth() != CV_8U)
        return false;
    const int channels = image.channels();
    if (channels != 1 && channels != 3 && channels != 4)
        return false;
    // Nothing to change counts as success, and returning here avoids compiling the kernel.
    if (!sharpen || m_sharpness == 0.0f)
        return true;
    // An empty area must not reach the enqueue, since OpenCL 1.2 rejects a global size of zero.
    const cv::Rect area = PixelRectOf(rect.x(), rect.y(), rect.width(), rect.height(), image.cols, image.rows);
    if (area.empty())
        return true;
    if (!BuildKernel())
        return false;

    // The kernel finds a pixel at (y * cols + x) * channels and knows no row stride, so rows must
    // be packed. A view into a larger image has gaps between its rows; clone closes them.
    cv::Mat pixels = image.isContinuous() ? image : image.clone();
    // For example, 640 x 480 pixels of 3 channels make 307200 * 3 = 921600 bytes.
    const size_t bytes = pixels.total() * pixels.elemSize();
    cl_int error = CL_SUCCESS;
    ClHandle<cl_mem, clReleaseMemObject> source;
    ClHandle<cl_mem, clReleaseMemObject> target;
    // Input and output are separate buffers, because each work-item reads its neighbours' original
    // values while others are writing theirs.
    source.handle = clCreateBuffer(m_queue->Context(), CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, bytes, pixels.data,
                                   &error);
    if (error != CL_SUCCESS)
        return false;
    // The target starts as a full copy too: the kernel writes neither alpha nor pixels outside the
    // area, yet the whole buffer is read back.
    target.handle = clCreateBuffer(m_queue->Context(), CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR, bytes, pixels.data,
                                   &error);
    if (error != CL_SUCCESS)
        return false;

    const cl_int cols = pixels.cols, rows = pixels.rows, channelCount = channels;
    // With 4 channels the kernel loops over the first 3 and leaves alpha alone; 1 and 3 channels
    // are all processed.
    const cl_int colourChannels = channels == 4 ? 3 : channels;
    const cl_int x0 = area.x, y0 = area.y;
    const cl_float amount = m_sharpness;
    cl_kernel k = m_kernel->kernel;
    // Index and size must match the parameter list of Sharpen. CL_SUCCESS is 0, so or-ing the
    // results leaves a non-zero value if any call failed. The arguments are stored in the shared
    // kernel object, so one processor must not run two Process calls at once.
    cl_int set = clSetKernelArg(k, 0, sizeof(cl_mem), &source.handle);
    set |= clSetKernelArg(k, 1, sizeof(cl_mem), &target.handle);
    set |= clSetKernelArg(k, 2, sizeof(cl_int), &cols);
    set |= clSetKernelArg(k, 3, sizeof(cl_int), &rows);
    set |= clSetKernelArg(k, 4, sizeof(cl_int), &channelCount);
    set |= clSetKernelArg(k, 5, sizeof(cl_int), &colourChannels);
    set |= clSetKernelArg(k, 6, sizeof(cl_int), &x0);
    set |= clSetKernelArg(k, 7, sizeof(cl_int), &y0);
    set |= clSetKernelArg(k, 8, sizeof(cl_float), &amount);
    if (set != CL_SUCCESS)
        return false;
    // One work-item per pixel of the area; the kernel adds x0 and y0 itself. An area of 100 x 50
    // at (20, 10) runs 5000 items over x 20 to 119 and y 10 to 59. The null local size leaves the
    // grouping to the OpenCL implementation.
    const size_t global[2] = {size_t(area.width), size_t(area.height)};
    if (clEnqueueNDRangeKernel(m_queue->Queue(), k, 2, nullptr, global, nullptr, 0, nullptr, nullptr) != CL_SUCCESS)
        return false;
    // Read into a scratch copy so a failed read leaves the caller's image whole.
    cv::Mat result(pixels.size(), pixels.type());
    // CL_TRUE blocks until the data has arrived, and the in-order queue runs the kernel before the
    // read. The buffers are therefore no longer in use when the handles release them.
    if (clEnqueueReadBuffer(m_queue->Queue(), target.handle, CL_TRUE, 0, bytes, result.data, 0, nullptr, nullptr) !=
        CL_SUCCESS)
        return false;
    // Size and type match, so copyTo writes into the caller's existing pixels. That also updates
    // the right place when image is a view into a larger one.
    result.copyTo(image);
    return true;
}

ColorProcessorImp::ColorProcessorImp(std::shared_ptr<OpenCLQueue> queue)
    : m_queue(std::move(queue))
{
}

ColorProcessorImp::~ColorProcessorImp() = default;

const OpenCLDeviceInfo& ColorProcessorImp::Device() const
{
    return m_queue->Device();
}

// The text is checked on each call, with no Prepare step and no state kept between calls.
QColor ColorProcessorImp::Process(const QColor& input, const std::string& filterText)
{
    if (!IsJsonObject(filterText))
        return QColor();
    return input;
}

} // namespace vexafilter
