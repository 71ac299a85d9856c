/*
 * Shares OpenCL buffers between containers through a heap-allocated atomic count kept beside the
 * cl_mem handle. Copying a container raises the count; releasing, reassigning or destroying one
 * lowers it, and the holder that takes it from one to zero frees the memory object. Upload and
 * CopyTo go through Create first, so the destination has the right size before any data moves. A
 * failed allocation leaves the handle null, and the transfers test for that and return early.
 */
#include "Sources/Mesh/FusionImp/OPENCL/containers_opencl.h"

#include "Sources/Mesh/FusionImp/OPENCL/LaunchProfile.h"
#include "Sources/Mesh/OrbMesh/LargePages.h"

#include <utility>

namespace {

const char* const kSource = "Sources/Mesh/FusionImp/OPENCL/containers_opencl";
// A macro rather than a function, so that __LINE__ names the line of the check that failed.
#define CONTAINER_FAIL() ReportCLError("OpenCL Error!!!", kSource, __LINE__, "")

// A null count belongs to an empty container or to one that wraps a foreign buffer; there is
// nothing to count then.
void Retain(std::atomic<int>* count)
{
    if (count)
        count->fetch_add(1);
}

// True when the caller held the last reference.
bool Drop(std::atomic<int>* count)
{
    // fetch_sub returns the value before the subtraction: of two holders the first sees 2 and gets
    // false, the second sees 1 and deletes the count. A null count also gives false, which is what
    // keeps wrapped buffers from being released.
    if (!count || count->fetch_sub(1) != 1)
        return false;
    delete count;
    return true;
}

// A CPU device's buffer is host memory. A ray or an integration column
// walks the distance volume a whole slice apart per step, so on small pages
// nearly every sample misses the address translation cache as well as the
// data cache; asked for large pages before anything is written, the
// volume's first touch takes them. A device that does not share host memory,
// or a system without large pages, simply keeps the buffer as it is.
constexpr size_t kLargePageBufferBytes = size_t(64) << 20;

// Maps the whole buffer to learn its host address, passes that range to the large page advice and
// unmaps it again. Needs a buffer that holds no data yet.
void AdviseBufferLargePages(cl_mem buffer, size_t bytes)
{
#if defined(__linux__)
    cl_device_type type = 0;
    // The device type is a bit field, so the CPU bit is tested with a mask and not by equality.
    if (clGetDeviceInfo(CLUtils::Instance().Device(), CL_DEVICE_TYPE, sizeof type, &type, nullptr) != CL_SUCCESS ||
        !(type & CL_DEVICE_TYPE_CPU))
        return;
    cl_int error = CL_SUCCESS;
    // The map blocks, so the pointer can be used on return. Write-invalidate lets the driver drop
    // the old contents, which is acceptable just because nothing has been written yet.
    void* data = clEnqueueMapBuffer(CLUtils::Instance().Queue(), buffer, CL_TRUE, CL_MAP_WRITE_INVALIDATE_REGION, 0,
                                    bytes, 0, nullptr, nullptr, &error);
    if (error != CL_SUCCESS || !data)
        return;
    vmesh::AdviseLargePages(data, bytes);
    // The unmap is queued: until it has run the mapping holds the buffer,
    // and a caller that hands the buffer on or releases it at once would
    // find it still referenced. Buffers this large are made once a session.
    cl_event unmapped = nullptr;
    // When the unmap cannot be queued there is no event to wait for or to release.
    if (clEnqueueUnmapMemObject(CLUtils::Instance().Queue(), buffer, data, 0, nullptr, &unmapped) != CL_SUCCESS) {
        CONTAINER_FAIL();
        return;
    }
    if (clWaitForEvents(1, &unmapped) != CL_SUCCESS)
        CONTAINER_FAIL();
    clReleaseEvent(unmapped);
#else
    (void)buffer;
    (void)bytes;
#endif
}

// Returns null on failure. The contents of a new buffer are undefined until something writes them.
cl_mem NewBuffer(size_t bytes)
{
    cl_int error = CL_SUCCESS;
    cl_mem buffer = clCreateBuffer(CLUtils::Instance().Context(), CL_MEM_READ_WRITE, bytes, nullptr, &error);
    if (error != CL_SUCCESS || !buffer) {
        CONTAINER_FAIL();
        return nullptr;
    }
    // The limit is 67,108,864 bytes: a 512^3 volume of 4-byte voxels (536,870,912 bytes) is
    // advised, a 640 x 480 image of 16-bit depth (614,400 bytes) is not.
    if (bytes >= kLargePageBufferBytes)
        AdviseBufferLargePages(buffer, bytes);
    return buffer;
}

void Finish()
{
    if (clFinish(CLUtils::Instance().Queue()) != CL_SUCCESS)
        CONTAINER_FAIL();
}

} // namespace

// Shares the buffer; no device data is copied, so a write through one container shows in the
// other. CopyTo makes separate contents.
DeviceMemory::DeviceMemory(const DeviceMemory& other)
    : buffer_(other.buffer_), sizeBytes_(other.sizeBytes_), refCount_(other.refCount_)
{
    Retain(refCount_);
}

DeviceMemory& DeviceMemory::operator=(const DeviceMemory& other)
{
    // Without this test, self-assignment would clear the fields in Release and then copy the
    // cleared values back.
    if (this != &other) {
        // The new reference is taken before the old one is dropped: if both sides already share a
        // buffer held twice, the count goes 2, 3, 2.
        Retain(other.refCount_);
        Release();
        buffer_ = other.buffer_;
        sizeBytes_ = other.sizeBytes_;
        refCount_ = other.refCount_;
    }
    return *this;
}

// Keeps the buffer and its contents when the size is unchanged, even if copies share it. Another
// size detaches this container: the copies keep the old buffer, and nothing is carried over to the
// new one. Zero changes nothing; it does not release.
void DeviceMemory::Create(size_t sizeBytes)
{
    // A failed create left no buffer: retry it rather than stay empty for good.
    if (sizeBytes == 0 || (sizeBytes == sizeBytes_ && buffer_))
        return;
    Release();
    sizeBytes_ = sizeBytes;
    buffer_ = NewBuffer(sizeBytes);
    // The count is made even if the allocation failed; Release then deletes it and skips the null
    // handle.
    refCount_ = new std::atomic<int>(1);
}

void DeviceMemory::Release()
{
    // Drop has to come first in the condition, so that the reference is given up whether or not
    // there is a buffer.
    if (Drop(refCount_) && buffer_ && clReleaseMemObject(buffer_) != CL_SUCCESS)
        CONTAINER_FAIL();
    // With the fields cleared, a second Release, such as the one in the destructor, does nothing.
    buffer_ = nullptr;
    sizeBytes_ = 0;
    refCount_ = nullptr;
}

void DeviceMemory::Upload(const void* host, size_t sizeBytes)
{
    const launchprofile::Scope timed("copy: upload");
    Create(sizeBytes);
    if (!buffer_)
        return;
    if (clEnqueueWriteBuffer(CLUtils::Instance().Queue(), buffer_, CL_TRUE, 0, sizeBytes, host, 0, nullptr,
                             nullptr) != CL_SUCCESS)
        CONTAINER_FAIL();
}

void DeviceMemory::Download(void* host) const
{
    const launchprofile::Scope timed("copy: download");
    if (!buffer_)
        return;
    if (clEnqueueReadBuffer(CLUtils::Instance().Queue(), buffer_, CL_TRUE, 0, sizeBytes_, host, 0, nullptr,
                            nullptr) != CL_SUCCESS)
        CONTAINER_FAIL();
}

// An empty source empties the destination too, so stale data is not left there.
void DeviceMemory::CopyTo(DeviceMemory& other) const
{
    const launchprofile::Scope timed("copy: device to device");
    if (Empty()) {
        other.Release();
        return;
    }
    other.Create(sizeBytes_);
    if (!other.buffer_)
        return;
    if (clEnqueueCopyBuffer(CLUtils::Instance().Queue(), buffer_, other.buffer_, 0, 0, sizeBytes_, 0, nullptr,
                            nullptr) != CL_SUCCESS)
        CONTAINER_FAIL();
    Finish();
}

// The count travels with its buffer, so no reference changes and no device data moves.
void DeviceMemory::Swap(DeviceMemory& other)
{
    std::swap(buffer_, other.buffer_);
    std::swap(sizeBytes_, other.sizeBytes_);
    std::swap(refCount_, other.refCount_);
}

DeviceMemory2D::DeviceMemory2D(const DeviceMemory2D& other)
    : buffer_(other.buffer_), step_(other.step_), colsBytes_(other.colsBytes_), rows_(other.rows_),
      refCount_(other.refCount_)
{
    Retain(refCount_);
}

DeviceMemory2D& DeviceMemory2D::operator=(const DeviceMemory2D& other)
{
    if (this != &other) {
        Retain(other.refCount_);
        Release();
        buffer_ = other.buffer_;
        step_ = other.step_;
        colsBytes_ = other.colsBytes_;
        rows_ = other.rows_;
        refCount_ = other.refCount_;
    }
    return *this;
}

// Compares both dimensions and not the byte total: 480 x 1280 and 960 x 640 both take 614,400
// bytes, yet going from one to the other reallocates, because the row step differs.
void DeviceMemory2D::Create(int rows, int colsBytes)
{
    if (rows <= 0 || colsBytes <= 0 || (rows == rows_ && colsBytes == colsBytes_ && buffer_))
        return;
    Release();
    rows_ = rows;
    colsBytes_ = colsBytes;
    // Rows are packed without padding here; a wrapped buffer may have a larger step.
    step_ = static_cast<size_t>(colsBytes);
    buffer_ = NewBuffer(static_cast<size_t>(rows) * step_);
    refCount_ = new std::atomic<int>(1);
}

void DeviceMemory2D::Release()
{
    if (Drop(refCount_) && buffer_ && clReleaseMemObject(buffer_) != CL_SUCCESS)
        CONTAINER_FAIL();
    buffer_ = nullptr;
    step_ = 0;
    colsBytes_ = 0;
    rows_ = 0;
    refCount_ = nullptr;
}

void DeviceMemory2D::Upload(const void* host, size_t hostStep, int rows, int colsBytes)
{
    const launchprofile::Scope timed("copy: upload");
    Create(rows, colsBytes);
    if (!buffer_)
        return;
    const size_t origin[3] = {0, 0, 0};
    // The rectangle is given in bytes across and rows down, one slice deep. With 1280-byte rows
    // and a host step of 1536, the 256 padding bytes of each host row are skipped.
    const size_t region[3] = {static_cast<size_t>(colsBytes), static_cast<size_t>(rows), 1};
    if (clEnqueueWriteBufferRect(CLUtils::Instance().Queue(), buffer_, CL_TRUE, origin, origin, region, step_,
                                 step_ * static_cast<size_t>(rows), hostStep, hostStep * static_cast<size_t>(rows),
                                 host, 0, nullptr, nullptr) != CL_SUCCESS)
        CONTAINER_FAIL();
}

void DeviceMemory2D::Download(void* host, size_t hostStep) const
{
    const launchprofile::Scope timed("copy: download");
    if (!buffer_)
        return;
    const size_t origin[3] = {0, 0, 0};
    // Host bytes between the end of a row and the next host step are left untouched.
    const size_t region[3] = {static_cast<size_t>(colsBytes_), static_cast<size_t>(rows_), 1};
    if (clEnqueueReadBufferRect(CLUtils::Instance().Queue(), buffer_, CL_TRUE, origin, origin, region, step_,
                                step_ * static_cast<size_t>(rows_), hostStep, hostStep * static_cast<size_t>(rows_),
                                host, 0, nullptr, nullptr) != CL_SUCCESS)
        CONTAINER_FAIL();
}

void DeviceMemory2D::CopyTo(DeviceMemory2D& other) const
{
    const launchprofile::Scope timed("copy: device to device");
    if (Empty()) {
        other.Release();
        return;
    }
    other.Create(rows_, colsBytes_);
    if (!other.buffer_)
        return;
    const size_t origin[3] = {0, 0, 0};
    const size_t region[3] = {static_cast<size_t>(colsBytes_), static_cast<size_t>(rows_), 1};
    // Each side is addressed with its own step, so a padded source can be copied into a packed
    // destination.
    if (clEnqueueCopyBufferRect(CLUtils::Instance().Queue(), buffer_, other.buffer_, origin, origin, region, step_,
                                step_ * static_cast<size_t>(rows_), other.step_,
                                other.step_ * static_cast<size_t>(rows_), 0, nullptr, nullptr) != CL_SUCCESS)
        CONTAINER_FAIL();
    Finish();
}

void DeviceMemory2D::Swap(DeviceMemory2D& other)
{
    std::swap(buffer_, other.buffer_);
    std::swap(step_, other.step_);
    std::swap(colsBytes_, other.colsBytes_);
    std::swap(rows_, other.rows_);
    std::swap(refCount_, other.refCount_);
}
